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
    const std::vector<uint8_t> bytes = tone(125).build();
    PlayerDesc desc = {};
    desc.rate = 22050;
    desc.blockFrames = 884;
    desc.output = PlayerOutput::Blocks;
    SongPtr song(startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), desc).song);
    ASSERT_NE(song, nullptr);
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
    const std::vector<uint8_t> bytes = tone().build();
    const PlayerStart started = startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), PlayerDesc{});
    ASSERT_EQ(started.status, PlayerStatus::Playing);
    SongPtr song(started.song);
    EXPECT_TRUE(headlessAudio.open);
    EXPECT_EQ(headlessAudio.rate, soundRate);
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
    EXPECT_FALSE(playSongFrom(nullptr, 0));
    stopPlayer(song.release());
    EXPECT_FALSE(headlessAudio.open);
}

// freeSong releases memory and nothing else: freeing a song that is not playing
// leaves the playing one alone, its audio thread running and its ring on the
// device. (It once stopped whatever played, which tied the loader to the player.)
TEST(AudioThread, FreeingAnotherSongLeavesThePlayingOneAlone) {
    headlessAudioReset();
    const std::vector<uint8_t> bytes = tone().build();
    SongPtr playing(startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), PlayerDesc{}).song);
    ASSERT_NE(playing, nullptr);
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
    EXPECT_EQ(startMusic(), PlayerStatus::Playing);
    EXPECT_TRUE(headlessAudio.open);
    EXPECT_EQ(headlessAudio.rate, soundRate);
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
    const uint8_t junk[400] = {'n', 'o', 't'};
    const PlayerStart started = startPlayer(junk, sizeof junk, PlayerDesc{});
    EXPECT_EQ(started.status, PlayerStatus::NotLoaded);
    EXPECT_EQ(started.song, nullptr);
    EXPECT_STREQ(started.loadError, "not an XM module (wrong signature)");
    EXPECT_EQ(headlessAudio.buffer, nullptr);
    EXPECT_TRUE(headlessAudio.open);
    EXPECT_TRUE(sharedPlayerState.audioThreadDone.load());  // no thread runs
    stopPlayer(started.song);
    EXPECT_EQ(headlessAudio.closes, 1);
}

// The music says what happened and the shell decides what the viewer is told: no
// sound device leaves nothing open, prints nothing and ends nothing.
TEST(Music, DeviceThatCannotOpenIsReportedAndLeavesNothingOpen) {
    headlessReset();
    headlessAudioReset();
    headlessAudio.failOpen = true;
    testing::internal::CaptureStdout();
    PlayerStatus status = PlayerStatus::Playing;
    int exitStatus = -1;
    try {
        status = startMusic();
    } catch (const HeadlessExit& exit) {
        exitStatus = exit.status;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(exitStatus, -1);
    EXPECT_EQ(status, PlayerStatus::NoDevice);
    EXPECT_FALSE(headlessAudio.open);
    EXPECT_EQ(mainThreadMusicState.songHandle, nullptr);
    EXPECT_EQ(musicSetup.outputRing, nullptr);
    stopMusic();  // harmless after the failure
    EXPECT_EQ(headlessAudio.resets, 0);
    headlessAudio.failOpen = false;
    setFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(openOutput(soundRate));  // no file routines registered
    headlessAudioReset();
}

// One description, zero meaning the default: the sizes each asks for, and the
// fields out of range refused before anything is touched.
TEST(Output, DescriptionDefaultsAndRanges) {
    const std::vector<uint8_t> bytes = tone().build();
    const struct {
        const char* name;
        PlayerDesc desc;  // output Blocks in every case
        PlayerStatus status;
        int32_t rate, blockFrames, ringFrames;
    } cases[] = {
        // clang-format off
        {"all defaults",         {0, 0, 0, PlayerOutput::Blocks, 0},       PlayerStatus::Playing, 44100, 884, 88400},
        {"a rate",               {22050, 0, 0, PlayerOutput::Blocks, 0},   PlayerStatus::Playing, 22050, 444, 44400},
        {"a block size",         {22050, 884, 0, PlayerOutput::Blocks, 0}, PlayerStatus::Playing, 22050, 884, 88400},
        {"a ring length",        {0, 0, 3, PlayerOutput::Blocks, 0},       PlayerStatus::Playing, 44100, 884, 2652},
        {"lowest rate",          {1000, 0, 0, PlayerOutput::Blocks, 0},    PlayerStatus::Playing, 1000, 20, 2000},
        {"rate below the range", {999, 0, 0, PlayerOutput::Blocks, 0},     PlayerStatus::BadDescription, 0, 0, 0},
        {"rate above the range", {384001, 0, 0, PlayerOutput::Blocks, 0},  PlayerStatus::BadDescription, 0, 0, 0},
        {"negative block",       {0, -4, 0, PlayerOutput::Blocks, 0},      PlayerStatus::BadDescription, 0, 0, 0},
        {"negative ring",        {0, 0, -1, PlayerOutput::Blocks, 0},      PlayerStatus::BadDescription, 0, 0, 0},
        {"negative start",       {0, 0, 0, PlayerOutput::Blocks, -1},      PlayerStatus::BadDescription, 0, 0, 0},
        {"ring over 2 GB",       {0, 1 << 20, 1 << 10, PlayerOutput::Blocks, 0}, PlayerStatus::BadDescription, 0, 0, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        setOutputRate(12345);  // a refused description leaves this alone
        const PlayerStart started = startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), c.desc);
        EXPECT_EQ(started.status, c.status) << c.name;
        if (c.status != PlayerStatus::Playing) {
            EXPECT_EQ(started.song, nullptr) << c.name;
            EXPECT_EQ(outputRate(), 12345) << c.name;
            continue;
        }
        ASSERT_NE(started.song, nullptr) << c.name;
        EXPECT_EQ(musicSetup.currentSong, started.song) << c.name;
        EXPECT_EQ(outputRate(), c.rate) << c.name;
        EXPECT_EQ(blockFrameCount(), c.blockFrames) << c.name;
        EXPECT_EQ(musicSetup.ringFrames, c.ringFrames) << c.name;
        EXPECT_EQ(nextBlockToFill(), 0) << c.name;
        stopPlayer(started.song);
        EXPECT_EQ(musicSetup.currentSong, nullptr) << c.name;
    }
}

// A start at frame N gives the ring the sound a start from 0 has from frame N on,
// whether N falls on a block boundary or inside a block.
TEST(Output, StartFrameGivesTheSoundFromThatFrame) {
    XmModule m = tone(134, 3);
    m.cell(0, 4, 0) = {xmNote(5, 2), 1, 0, 0, 0};
    const std::vector<uint8_t> bytes = m.build();
    PlayerDesc desc = {};
    desc.output = PlayerOutput::Blocks;
    std::vector<int16_t> fromZero;
    Song* song = startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), desc).song;
    ASSERT_NE(song, nullptr);
    for (int block = 0; block < 12; ++block) {
        const int32_t filled = nextBlockToFill();
        fillBlock();
        fromZero.insert(fromZero.end(), ringBlock(filled), ringBlock(filled) + blockFrameCount() * 2);
    }
    stopPlayer(song);
    for (int64_t start : {int64_t{884 * 3}, int64_t{884 * 3 + 517}}) {
        desc.startFrame = start;
        song = startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), desc).song;
        ASSERT_NE(song, nullptr);
        std::vector<int16_t> late;
        for (int block = 0; block < 6; ++block) {
            const int32_t filled = nextBlockToFill();
            fillBlock();
            late.insert(late.end(), ringBlock(filled), ringBlock(filled) + blockFrameCount() * 2);
        }
        stopPlayer(song);
        const std::vector<int16_t> expected(fromZero.begin() + start * 2, fromZero.begin() + start * 2 + late.size());
        EXPECT_TRUE(late == expected) << "start " << start;
    }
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
    PlayerDesc desc = {};
    desc.output = PlayerOutput::Blocks;
    SongPtr song(startPlayer(module.data, static_cast<int32_t>(module.size), desc).song);
    ASSERT_NE(song, nullptr);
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
