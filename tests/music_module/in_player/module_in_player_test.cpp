// The shipped module in our own player: it loads with the facts it was made
// with, and a whole pass mixed in the float mixer never reaches full scale.
#include "assets/embedded.h"
#include "music/file_callbacks.h"
#include "music/loader.h"
#include "music/mixer.h"
#include "music/player.h"
#include "music/rows.h"
#include "music/song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

Song* loadShipped() {
    EmbeddedAsset music = assetMusic();
    setMemoryModule(music.data, static_cast<int32_t>(music.size));
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    return loadSong("music.xm");
}

}  // namespace

TEST(MusicModuleInOurPlayer, LoadsWithItsFacts) {
    Song* song = loadShipped();
    ASSERT_NE(song, nullptr) << loadError;
    EXPECT_EQ(song->channelCount, 8);
    EXPECT_EQ(song->flags, 0);
    EXPECT_EQ(song->defaultSpeed, 3);
    EXPECT_EQ(song->defaultBpm, 134);
    EXPECT_EQ(song->restartPosition, 0);
    EXPECT_EQ(song->instrumentCount, 26);
    bool loopModes[5] = {false, false, false, false, false};
    bool envelopes = false;
    for (int i = 0; i < song->instrumentCount; ++i) {
        const Instrument& ins = song->instruments[i];
        for (int s = 0; s < ins.sampleCount; ++s) loopModes[ins.samples[s]->loopMode & 7] = true;
        if ((ins.volumeType & 3) == 3 && (ins.panningType & 5) == 5) envelopes = true;
    }
    EXPECT_TRUE(loopModes[1] && loopModes[2] && loopModes[4]);
    EXPECT_TRUE(envelopes);
    freeSong(song);
}

TEST(MusicModuleInOurPlayer, OnePassStaysBelowFullScale) {
    Song* song = loadShipped();
    ASSERT_NE(song, nullptr) << loadError;
    setOutputRate(44100);
    startSongState(song);
    // Tick by tick as the block filler does, without a device: one pass of the
    // production (173.76 s) plus a little of the loop.
    const int64_t frames = static_cast<int64_t>(175.0 * 44100);
    std::vector<float> mix;
    float peak = 0;
    for (int64_t done = 0; done < frames;) {
        songTick(song);
        int32_t n = song->framesPerTick;
        mix.assign(static_cast<size_t>(n) * 2, 0.0f);
        mixVoices(mix.data(), n);
        for (float v : mix) peak = std::max(peak, std::fabs(v));
        done += n;
    }
    EXPECT_LT(peak, 32767.0f * 0.94f) << "peak " << peak;  // at least half a decibel of headroom
    EXPECT_GT(peak, 32767.0f * 0.5f) << "peak " << peak;   // and not timid either
    freeSong(song);
}
