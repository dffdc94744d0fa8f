// The shipped module in our own player: it loads with the facts it was made
// with, a whole pass mixed in the float mixer never reaches full scale, and
// its ending has died away when the production ends.
#include "assets/embedded.h"
#include "music/loader.h"
#include "music/mixer.h"
#include "music/player.h"
#include "music/player_start.h"
#include "music/rows.h"
#include "music/song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The shipped module, loaded as the tools load it (no device); stopPlayer ends it.
Song* loadShipped() {
    EmbeddedAsset music = assetMusic();
    PlayerDesc desc = {};
    desc.output = PlayerOutput::Blocks;
    return startPlayer(music.data, static_cast<int32_t>(music.size), desc).song;
}

// Mixes the song from its start, tick by tick as the block filler does but
// without a device, for at least `seconds`; hands each tick's interleaved
// stereo block and the frame it starts at to `visit`.
void mixFromStart(Song* song, double seconds,
                  const std::function<void(int64_t first, const float* block, int32_t n)>& visit) {
    setOutputRate(44100);
    startSongState(song);
    const int64_t frames = static_cast<int64_t>(seconds * 44100);
    std::vector<float> mix;
    for (int64_t done = 0; done < frames;) {
        songTick(song);
        int32_t n = song->framesPerTick;
        mix.assign(static_cast<size_t>(n) * 2, 0.0f);
        mixVoices(mix.data(), n);
        visit(done, mix.data(), n);
        done += n;
    }
}

// Root mean square of both sides over [from, to) seconds, in dB of full scale.
double levelDbfs(const std::vector<float>& stereo, double from, double to) {
    size_t a = static_cast<size_t>(from * 44100) * 2, b = static_cast<size_t>(to * 44100) * 2;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
    return 10 * std::log10(std::max(sum / static_cast<double>(b - a), 1e-12) / (32767.0 * 32767.0));
}

}  // namespace

TEST(MusicModuleInOurPlayer, LoadsWithItsFacts) {
    Song* song = loadShipped();
    ASSERT_NE(song, nullptr) << lastLoadError();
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
        if ((ins.volumeEnvelope.flags & 3) == 3 && (ins.panningEnvelope.flags & 5) == 5) envelopes = true;
    }
    EXPECT_TRUE(loopModes[1] && loopModes[2] && loopModes[4]);
    EXPECT_TRUE(envelopes);
    stopPlayer(song);
}

TEST(MusicModuleInOurPlayer, OnePassStaysBelowFullScale) {
    Song* song = loadShipped();
    ASSERT_NE(song, nullptr) << lastLoadError();
    // One pass of the production (173.76 s) plus a little of the loop.
    float peak = 0;
    mixFromStart(song, 175.0, [&](int64_t, const float* block, int32_t n) {
        for (int32_t i = 0; i < 2 * n; ++i) peak = std::max(peak, std::fabs(block[i]));
    });
    EXPECT_LT(peak, 32767.0f * 0.94f) << "peak " << peak;  // at least half a decibel of headroom
    EXPECT_GT(peak, 32767.0f * 0.5f) << "peak " << peak;   // and not timid either
    stopPlayer(song);
}

TEST(MusicModuleInOurPlayer, TheFinalHitDiesAwayBeforeTheProductionEnds) {
    Song* song = loadShipped();
    ASSERT_NE(song, nullptr) << lastLoadError();
    // Keep the last two seconds of the production (171.76 to 173.76 s).
    const double from = 171.76, to = 173.76;
    std::vector<float> tail(static_cast<size_t>((to - from) * 44100) * 2, 0.0f);
    mixFromStart(song, to, [&](int64_t first, const float* block, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            int64_t k = first + i - static_cast<int64_t>(from * 44100);
            if (k >= 0 && static_cast<size_t>(2 * k + 1) < tail.size())
                for (int side = 0; side < 2; ++side) tail[static_cast<size_t>(2 * k + side)] = block[2 * i + side];
        }
    });
    // The hit at 172.44 s is loud, the sound falls away, and the last 100 ms
    // (where a cut-off chord once sat near -16 dBFS) are silent.
    double hit = levelDbfs(tail, 172.44 - from, 172.64 - from);
    double middle = levelDbfs(tail, 173.04 - from, 173.24 - from);
    double last = levelDbfs(tail, 173.66 - from, 173.76 - from);
    EXPECT_GT(hit, -16.0);
    EXPECT_LT(middle, hit - 15.0);
    EXPECT_LT(last, -60.0);
    stopPlayer(song);
}
