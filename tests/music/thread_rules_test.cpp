// The audio thread's rules, kept by assertions in the checked builds: each case
// breaks one rule the player's headers state and must end the process with that
// rule's words. (The plain build compiles the checks out; there is nothing to see.)
#include "tests/music/music_fixture.h"

#include "platform/headless/headless_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#if defined(ISOLINE_CHECKED)

namespace {

XmModule tone() {
    XmModule m;
    m.patterns[0].rows = 8;
    m.instruments.push_back(instrumentWith(squareSample(64)));
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    return m;
}

Song* startOnDevice() {
    headlessAudioReset();
    const std::vector<uint8_t> bytes = tone().build();
    return startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), PlayerDesc{}).song;
}

Song* startForBlocks() {
    const std::vector<uint8_t> bytes = tone().build();
    PlayerDesc desc = {};
    desc.output = PlayerOutput::Blocks;
    return startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), desc).song;
}

// Lets the audio thread run its polls: the device moves on by a few blocks at a time.
[[noreturn]] void keepPlaying() {
    for (;;) {
        headlessAudioAdvance(884 * 4 * 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The tick routine of the stopSong case: on the audio thread, once armed, it
// stops the song it is playing, which would wait for its own end.
std::atomic<bool> stopArmed{false};
void stoppingTick(Song* song) {
    songTick(song);
    if (stopArmed.load()) stopSong(song);
}

void stopFromTheAudioThread() {
    Song* song = startForBlocks();
    song->tickRoutine = stoppingTick;
    openOutput(soundRate);
    playSongFrom(song, 0);  // the premix ticks on this thread, unarmed
    stopArmed = true;
    keepPlaying();
}

}  // namespace

TEST(AudioThread, BrokenRulesEndTheCheckedBuildWithTheirWords) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        void (*breakRule)();
        const char* words;  // a regular expression over the assertion's line
    } cases[] = {
        {"block size changed while the thread runs",
         [] {
             startOnDevice();
             useFixedBlocks(884, 100);
         },
         "rule broken: .*only while no audio thread runs"},
        {"a block filled by the main thread while the thread runs",
         [] {
             startOnDevice();
             fillBlock();
         },
         "rule broken: .*filled by the audio thread while it runs"},
        {"the device closed before the thread ended",
         [] {
             startOnDevice();
             closeOutput();
         },
         "rule broken: .*closes only after stopSong has ended the audio thread"},
        {"a second player started over the first",
         [] {
             startOnDevice();
             startOnDevice();
         },
         "rule broken: .*started only while none plays"},
        {"a song freed while it is the current one", [] { freeSong(startForBlocks()); },
         "rule broken: .*stopped .* before it is freed"},
        {"a block filled before the buffers exist",
         [] {
             startForBlocks();
             stopSong(musicSetup.currentSong);  // releases the buffers, keeps the rate
             fillBlock();
         },
         "rule broken: .*buffers are allocated before a block is filled"},
        {"stopSong on the audio thread", stopFromTheAudioThread,
         "rule broken: .*the audio thread would wait for itself"},
    };
    for (const auto& c : cases) EXPECT_DEATH(c.breakRule(), c.words) << c.name;
}

#endif
