// The output ring, the block filler, the audio thread's refill rule against the
// virtual device, and starting and stopping the music.
#include "tests/music/music_fixture.h"

#include "assets/embedded.h"
#include "music/music.h"
#include "platform/headless/headless.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

XmModule tone(uint16_t bpm = 125, uint16_t speed = 6) {
    XmModule m;
    m.bpm = bpm;
    m.speed = speed;
    m.patterns[0].rows = 8;
    m.instruments.push_back(instrumentWith(squareSample(64)));
    m.cell(0, 0, 0) = {xmNote(4, 0), 1, 0, 0, 0};
    return m;
}

int ticksSeen = 0;
int32_t frameOfTick[64];
int32_t framesFilled = 0;  // the block filler's frame count when the tick routine ran
void countingTick(Song* song) {
    if (ticksSeen < 64) frameOfTick[ticksSeen] = framesFilled;
    ++ticksSeen;
    songTick(song);
    framesFilled += song->framesPerTick;
}

// Waits (briefly) until the audio thread has caught up with the device.
bool waitForBlock(int32_t block) {
    for (int i = 0; i < 400; ++i) {
        if (sharedPlayerState.nextRingBlock == block && !sharedPlayerState.audioThreadFilling.load()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

TEST(Output, SizesFromTheRate) {
    const struct {
        int32_t rate, block, ring, blocks, ramp;
    } cases[] = {
        {44100, 884, 88400, 100, 128},
        {22050, 444, 44400, 100, 64},
        {48000, 960, 96000, 100, 139},
    };
    for (auto c : cases) {
        setOutputRate(c.rate);
        EXPECT_EQ(musicSetup.blockFrames, c.block) << c.rate;
        EXPECT_EQ(musicSetup.ringFrames, c.ring) << c.rate;
        EXPECT_EQ(musicSetup.ringBlockCount, c.blocks) << c.rate;
        EXPECT_EQ(musicSetup.rampFrames, c.ramp) << c.rate;
        EXPECT_EQ(blockFillerState.voices[77].index, 77);
        EXPECT_EQ(blockFillerState.voices[77].direction, DIRECTION_FORWARD);
    }
}

// A tool's own block size (xm2wav's trace mixes in 884-frame blocks at any rate),
// and the ring as the tools read it: allocateBuffers starts filling at block 0
// wherever the last fill left off, and block k lies k blocks into the ring.
TEST(Output, FixedBlocksAndTheRingAsToolsReadIt) {
    SongPtr song = startSong(tone(125), 22050);
    useFixedBlocks(884, 100);
    EXPECT_EQ(blockFrameCount(), 884);
    EXPECT_EQ(musicSetup.ringFrames, 88400);
    EXPECT_EQ(musicSetup.ringBlockCount, 100);
    EXPECT_EQ(outputRate(), 22050);
    sharedPlayerState.nextRingBlock = 57;
    ASSERT_TRUE(allocateBuffers());
    EXPECT_EQ(nextBlockToFill(), 0);
    for (int block = 0; block < 3; ++block) {
        EXPECT_EQ(nextBlockToFill(), block);
        fillBlock();
        EXPECT_EQ(ringBlock(block), musicSetup.outputRing + block * 884 * 2);
    }
    EXPECT_EQ(nextBlockToFill(), 3);
}

TEST(BlockFiller, TicksAtExactFrameBoundaries) {
    // At 134 BPM a tick is 822 frames: the first block holds one whole tick
    // and 62 frames of the next, and the first tick comes before any frame.
    SongPtr song = startSong(tone(134));
    ASSERT_TRUE(allocateBuffers());
    ticksSeen = 0;
    framesFilled = 0;
    song->tickRoutine = countingTick;
    sharedPlayerState.nextRingBlock = 0;
    fillBlock();
    EXPECT_EQ(ticksSeen, 2);
    EXPECT_EQ(frameOfTick[0], 0);
    EXPECT_EQ(frameOfTick[1], 822);
    EXPECT_EQ(song->framesLeftInTick, 822 - 62);
    EXPECT_EQ(sharedPlayerState.nextRingBlock, 1);
    for (int i = 0; i < 99; ++i) fillBlock();
    EXPECT_EQ(sharedPlayerState.nextRingBlock, 0);  // 100 blocks wrap around
    EXPECT_EQ(ticksSeen, 88400 / 822 + 1);
    // The ring holds the sound: the note rings from the first frame on (after its ramp).
    EXPECT_NE(musicSetup.outputRing[2 * 200], 0);
}

TEST(BlockFiller, TempoChangeAppliesToTheTickThatMadeIt) {
    XmModule m = tone(125, 1);
    m.cell(0, 1, 0) = {0, 0, 0, 0xF, 0x40};  // 64 BPM from row 1: 1722 frames per tick
    SongPtr song = startSong(m);
    ASSERT_TRUE(allocateBuffers());
    ticksSeen = 0;
    framesFilled = 0;
    song->tickRoutine = countingTick;
    sharedPlayerState.nextRingBlock = 0;
    for (int i = 0; i < 5; ++i) fillBlock();
    EXPECT_EQ(frameOfTick[1], 882);
    EXPECT_EQ(frameOfTick[2], 882 + 1722);
}

TEST(AudioThread, RefillsEveryFinishedBlockAndNotTheOneBeingHeard) {
    headlessAudioReset();
    SongPtr song = startSong(tone());
    ASSERT_TRUE(allocateBuffers());
    sharedPlayerState.nextRingBlock = 0;
    for (int i = 0; i < 100; ++i) fillBlock();
    platformAudioPlayLooping(musicSetup.outputRing, static_cast<uint32_t>(musicSetup.ringFrames) * 4);
    const struct {
        uint32_t advanceBytes;
        int32_t nextAfter;
    } steps[] = {
        // clang-format off
        {0, 0},             // block 0 is being heard: nothing to do
        {884 * 4 - 4, 0},   // still inside block 0
        {4, 1},             // block 1 is heard: block 0 refilled
        {884 * 4 * 10, 11},  // ten more blocks played
        {884 * 4 * 89, 0},  // into block 100 = block 0 of the next lap
        {884 * 4 * 250, 50},  // two and a half laps later
        // clang-format on
    };
    for (auto s : steps) {
        headlessAudioAdvance(s.advanceBytes);
        refillBlocks();
        EXPECT_EQ(sharedPlayerState.nextRingBlock, s.nextAfter) << s.advanceBytes;
        EXPECT_FALSE(sharedPlayerState.audioThreadFilling.load());
    }
    platformAudioReset();
    stopSong(song.get());
}

TEST(AudioThread, ThreadFollowsTheDeviceAndStops) {
    headlessAudioReset();
    SongPtr song = startSong(tone());
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    ASSERT_TRUE(openOutput(44100));
    ASSERT_TRUE(playSong(song.get()));
    EXPECT_EQ(headlessAudio.bufferBytes, 88400u * 4);
    EXPECT_EQ(headlessAudio.buffer, musicSetup.outputRing);
    EXPECT_EQ(sharedPlayerState.nextRingBlock, 0);  // the whole ring was premixed
    headlessAudioAdvance(884 * 4 * 3 + 100);
    EXPECT_TRUE(waitForBlock(3));
    headlessAudioAdvance(884 * 4 * 40);
    EXPECT_TRUE(waitForBlock(43));
    EXPECT_TRUE(stopSong(song.get()));
    EXPECT_TRUE(sharedPlayerState.audioThreadDone.load());
    EXPECT_EQ(musicSetup.mixBuffer, nullptr);
    EXPECT_EQ(headlessAudio.buffer, nullptr);  // the device no longer reads the ring
    EXPECT_TRUE(stopSong(song.get()));         // twice releases nothing twice
    EXPECT_FALSE(stopSong(nullptr));
    EXPECT_FALSE(playSong(nullptr));
    closeOutput();
    EXPECT_FALSE(headlessAudio.open);
}

// freeSong releases memory and nothing else: freeing a song that is not playing
// leaves the playing one alone, its audio thread running and its ring on the
// device. (It once stopped whatever played, which tied the loader to the player.)
TEST(AudioThread, FreeingAnotherSongLeavesThePlayingOneAlone) {
    headlessAudioReset();
    SongPtr playing = startSong(tone());
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    ASSERT_TRUE(openOutput(44100));
    ASSERT_TRUE(playSong(playing.get()));
    Song* other = loadBytes(tone(140).build()).release();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(freeSong(other));
    EXPECT_FALSE(sharedPlayerState.audioThreadDone.load());
    EXPECT_EQ(musicSetup.currentSong, playing.get());
    EXPECT_NE(musicSetup.outputRing, nullptr);
    EXPECT_EQ(headlessAudio.buffer, musicSetup.outputRing);
    headlessAudioAdvance(884 * 4 * 3 + 100);
    EXPECT_TRUE(waitForBlock(3));  // still mixing
    EXPECT_TRUE(stopSong(playing.get()));
    EXPECT_TRUE(sharedPlayerState.audioThreadDone.load());
    closeOutput();
}

TEST(Music, StartAndStopWithTheEmbeddedModule) {
    headlessReset();
    headlessAudioReset();
    startMusic();
    EXPECT_TRUE(headlessAudio.open);
    EXPECT_EQ(headlessAudio.rate, 44100);
    ASSERT_NE(mainThreadMusicState.songHandle, nullptr);
    EXPECT_NE(headlessAudio.buffer, nullptr);
    EXPECT_FALSE(sharedPlayerState.audioThreadDone.load());
    headlessAudioAdvance(884 * 4 * 5);
    EXPECT_TRUE(waitForBlock(5));
    stopMusic();
    EXPECT_TRUE(sharedPlayerState.audioThreadDone.load());
    EXPECT_FALSE(headlessAudio.open);
    EXPECT_EQ(headlessAudio.closes, 1);
    EXPECT_EQ(mainThreadMusicState.songHandle, nullptr);
    stopMusic();  // harmless again
    EXPECT_EQ(headlessAudio.closes, 1);
}

TEST(Music, StopBeforeAnyStartDoesNothing) {
    headlessAudioReset();
    stopMusic();
    EXPECT_EQ(headlessAudio.resets, 0);
    EXPECT_EQ(headlessAudio.closes, 0);
}

TEST(Music, ModuleThatFailsToLoadLeavesTheDeviceOpenAndSilent) {
    headlessAudioReset();
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    ASSERT_TRUE(openOutput(44100));
    const uint8_t junk[400] = {'n', 'o', 't'};
    setMemoryModule(junk, sizeof junk);
    Song* song = loadSong("x");
    EXPECT_EQ(song, nullptr);
    EXPECT_FALSE(playSong(song));
    EXPECT_EQ(headlessAudio.buffer, nullptr);
    EXPECT_TRUE(headlessAudio.open);
    closeOutput();
    EXPECT_EQ(headlessAudio.closes, 1);
}

TEST(Music, DeviceThatCannotOpenEndsWithStatus1) {
    headlessReset();
    headlessAudioReset();
    headlessAudio.failOpen = true;
    testing::internal::CaptureStdout();
    int status = -1;
    try {
        startMusic();
    } catch (const HeadlessExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sound init failed.\n");
    setFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    headlessAudio.failOpen = false;
    EXPECT_FALSE(openOutput(44100));  // no file routines registered
    headlessAudioReset();
}

// The sound pinned: the first 10 s (499 blocks of 884 frames) of the embedded
// module as the block filler writes them to the ring, hashed (64-bit FNV-1a over
// the 16-bit values as stored). Any change to the loader, the replay or the mixer
// that changes one sample fails here.
// When a change to the sound is intended (a new module, a mended effect), run
// `build/tests/music/test_music --gtest_filter=Sound.*` and copy the hash it
// reports into this line:
constexpr uint64_t pinnedSoundHash = 0xca2f7b30059552b2ull;

TEST(Sound, FirstTenSecondsOfTheEmbeddedModule) {
    const EmbeddedAsset module = assetMusic();
    SongPtr song = loadBytes(std::vector<uint8_t>(module.data, module.data + module.size));
    ASSERT_NE(song, nullptr);
    setOutputRate(44100);
    startSongState(song.get());
    ASSERT_TRUE(allocateBuffers());
    sharedPlayerState.nextRingBlock = 0;
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int block = 0; block < 499; ++block) {
        const int32_t filled = sharedPlayerState.nextRingBlock;
        fillBlock();
        const auto* bytes = reinterpret_cast<const uint8_t*>(ringBlock(filled));
        for (size_t i = 0; i < static_cast<size_t>(blockFrameCount()) * 4; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    }
    std::ostringstream reported;
    reported << "0x" << std::hex << hash << "ull";
    EXPECT_EQ(hash, pinnedSoundHash) << "the sound changed; its hash is now " << reported.str();
}
