// The output ring, the block filler, the song's start and stop, and the audio thread.
#include "music/player.h"

#include "music/file_callbacks.h"
#include "music/mixer.h"
#include "music/rows.h"
#include "music/state.h"
#include "platform/audio.h"
#include "platform/check.h"
#include "platform/thread.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
// Keeps a looping ring of 16-bit stereo PCM filled ahead of the sound device. A start runs in a
// fixed order: end the old playback, reset the song, allocate the buffers, advance to the wanted
// frame, fill the whole ring, hand it to the device, start the audio thread. That thread then
// polls the play position and refills the blocks already heard, mixing each as floats before
// converting it. While it runs, the two threads meet only through the atomic flags and the index
// of the next block.
constexpr int32_t bufferMilliseconds = 1000;
// The rules of the set-up: the main thread alone sets the player up, and only while
// no audio thread reads what it changes.
constexpr const char* setUpRule = "the player is set up only while no audio thread runs";
constexpr const char* mainThreadRule = "main thread only: the audio thread would wait for itself";
}  // namespace

void setOutputRate(int32_t rate) {
    ISOLINE_ASSERT(!audioThreadRunning(), setUpRule);
    ISOLINE_ASSERT(rate > 0, "a positive output rate");
    MusicSetup& setup = musicSetup;
    setup.mixRate = rate;
    // 20 ms of frames, rounded up to a multiple of 4: at rate 44100, 882 + 3 = 885 masks down to
    // 884. The ring is then 50 * 884 * 2 = 88400 frames in 100 blocks, about two seconds.
    setup.blockFrames = (rate * 20 / 1000 + 3) & ~3;
    setup.ringFrames = (bufferMilliseconds / 20) * setup.blockFrames * 2;
    setup.ringBlockCount = setup.ringFrames / setup.blockFrames;
    setup.rampFrames = rate * 128 / soundRate;
    setup.inverseRampFrames = 1.0f / setup.rampFrames;
    Voice* voices = blockFillerState.voices;
    // The size is taken from the array itself, since sizeof voices would be that of a pointer.
    // Zeroing also wipes each index, so the loop below has to follow it.
    std::memset(voices, 0, sizeof blockFillerState.voices);
    for (int i = 0; i < voiceTableSize; ++i) {
        voices[i].index = i;
        voices[i].direction = DIRECTION_FORWARD;
    }
}

void useFixedBlocks(int32_t frames, int32_t blocks) {
    ISOLINE_ASSERT(!audioThreadRunning(), setUpRule);
    ISOLINE_ASSERT(frames > 0 && blocks > 0, "a ring of at least one block of at least one frame");
    // Only the block layout changes; mixRate and the ramp lengths stay as setOutputRate left them.
    // 512 frames in 4 blocks make a ring of 2048 frames.
    musicSetup.blockFrames = frames;
    musicSetup.ringBlockCount = blocks;
    musicSetup.ringFrames = frames * blocks;
}

int32_t outputRate() { return musicSetup.mixRate; }
int32_t blockFrameCount() { return musicSetup.blockFrames; }

const int16_t* ringBlock(int32_t block) {
    ISOLINE_ASSERT(musicSetup.outputRing && block >= 0 && block < musicSetup.ringBlockCount,
                   "a block of the allocated ring");
    return musicSetup.outputRing + static_cast<size_t>(block) * musicSetup.blockFrames * 2;
}

int32_t nextBlockToFill() { return sharedPlayerState.nextRingBlock.load(); }

bool openOutput(int32_t rate) {
    ISOLINE_ASSERT(!runningOnAudioThread, "the device is opened from the main thread");
    if (!fileCallbacksRegistered()) return false;
    closeOutput();
    if (!platformAudioOpen(rate)) return false;
    mainThreadMusicState.outputDeviceOpen = true;
    // Reached only once the device is open, so a failed open leaves the previous rate and block
    // sizes in place.
    setOutputRate(rate);
    return true;
}

void closeOutput() {
    ISOLINE_ASSERT(!audioThreadRunning(), "the device closes only after stopSong has ended the audio thread");
    if (!mainThreadMusicState.outputDeviceOpen) return;
    platformAudioReset();
    platformAudioClose();
    mainThreadMusicState.outputDeviceOpen = false;
}

void startSongState(Song* song) {
    ISOLINE_ASSERT(!audioThreadRunning(), setUpRule);
    song->globalVolume = song->defaultGlobalVolume;
    song->nextOrder = -1;
    song->nextRow = -1;
    song->speed = song->defaultSpeed;
    song->row = 0;
    song->orderPosition = 0;
    // Zero makes mixSong run the song's first tick before it mixes a single frame.
    song->framesLeftInTick = 0;
    song->tick = 0;
    song->patternDelayTicks = 0;
    setBpm(song, song->defaultBpm);
    for (int n = 0; n < song->channelCount && n < maxChannels; ++n) {
        blockFillerState.channels[n] = Channel{};
        blockFillerState.channels[n].voice = &blockFillerState.voices[n];
    }
    musicSetup.currentSong = song;
}

bool allocateBuffers() {
    ISOLINE_ASSERT(!audioThreadRunning(), setUpRule);
    MusicSetup& setup = musicSetup;
    void*& allocation = mainThreadMusicState.mixBufferAllocation;
    std::free(setup.outputRing);
    std::free(allocation);
    setup.outputRing = static_cast<int16_t*>(std::calloc(static_cast<size_t>(setup.ringFrames) * 2, sizeof(int16_t)));
    // As many frames as the ring, so each ring block has its own float block at the same index.
    // The spare 256 bytes leave room to move the start up to a 16-byte boundary: an address ending
    // in hex 08 becomes one ending in 10. The unaligned pointer is kept because free needs it.
    allocation = std::calloc(static_cast<size_t>(setup.ringFrames) * 2 * sizeof(float) + 256, 1);
    setup.mixBuffer = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(allocation) + 15) & ~uintptr_t(15));
    if (!setup.outputRing || !allocation) {
        std::free(setup.outputRing);
        std::free(allocation);
        setup.outputRing = nullptr;
        allocation = nullptr;
        setup.mixBuffer = nullptr;
        return false;
    }
    sharedPlayerState.nextRingBlock = 0;
    return true;
}

bool playSongFrom(Song* song, int64_t frame) {
    ISOLINE_ASSERT(!runningOnAudioThread, mainThreadRule);
    if (!song) return false;
    stopSong(song);
    startSongState(song);
    if (!allocateBuffers()) return false;
    // Comes before the fill loop because it uses block 0 as scratch and leaves nextRingBlock at 0.
    mixAhead(frame);
    SharedPlayerState& shared = sharedPlayerState;
    MainThreadMusicState& main = mainThreadMusicState;
    // The index is 0 both before the first block and after the last, so the test has to follow the
    // fill; testing first would fill nothing.
    do fillBlock();
    while (shared.nextRingBlock != 0);
    if (main.outputDeviceOpen) {
        // Four bytes a frame: two channels of 16 bits.
        platformAudioPlayLooping(musicSetup.outputRing, static_cast<uint32_t>(musicSetup.ringFrames) * 4);
        main.outputRingQueued = true;
    }
    // stopSong above left this flag set; a thread started with it still set would leave its loop
    // at once.
    shared.audioThreadStopRequested = false;
    shared.audioThreadDone = false;  // the thread has not ended before it has started
    main.audioThreadHandle = platformStartThread(audioThread, nullptr);
    if (!main.audioThreadHandle) shared.audioThreadDone = true;
    return true;
}

void waitWhileFilling() {
    while (sharedPlayerState.audioThreadFilling.load()) std::this_thread::yield();
}

bool stopSong(Song* song) {
    ISOLINE_ASSERT(!runningOnAudioThread, mainThreadRule);
    if (!song) return false;
    SharedPlayerState& shared = sharedPlayerState;
    MainThreadMusicState& main = mainThreadMusicState;
    shared.audioThreadStopRequested = true;
    waitWhileFilling();
    if (main.audioThreadHandle) {
        while (!shared.audioThreadDone.load()) platformSleep(50);
        platformReleaseThread(main.audioThreadHandle);
        main.audioThreadHandle = nullptr;
    }
    // The device stops reading the ring before it is released.
    if (main.outputRingQueued) {
        platformAudioReset();
        main.outputRingQueued = false;
    }
    std::free(main.mixBufferAllocation);
    main.mixBufferAllocation = nullptr;
    musicSetup.mixBuffer = nullptr;
    std::free(musicSetup.outputRing);
    musicSetup.outputRing = nullptr;
    musicSetup.currentSong = nullptr;
    return true;
}

namespace {

// The song's ticks at exact frame boundaries, with the voices mixed into `out`
// (added; the caller zeroes it): a run cut into pieces mixes as it would whole.
void mixSong(Song* song, float* out, int32_t frames) {
    int32_t mixed = 0;
    while (song && mixed < frames) {
        if (song->framesLeftInTick == 0) {
            // Runs before framesPerTick is read, so a tempo change made by this tick already sets
            // this tick's length.
            song->tickRoutine(song);
            song->framesLeftInTick = song->framesPerTick;
        }
        // Stops at whichever comes first, the end of the tick or of the request. With 882-frame
        // ticks and an 884-frame block, the pieces are 882 and 2, and the next call resumes with
        // 880 left. framesPerTick must be above zero or the loop never advances.
        int32_t n = song->framesLeftInTick < frames - mixed ? song->framesLeftInTick : frames - mixed;
        mixVoices(out + 2 * mixed, n);
        mixed += n;
        song->framesLeftInTick -= n;
    }
}

}  // namespace

void fillBlock() {
    ISOLINE_ASSERT(runningOnAudioThread || !audioThreadRunning(),
                   "blocks are filled by the audio thread while it runs, by no other thread");
    const MusicSetup& setup = musicSetup;
    ISOLINE_ASSERT(setup.outputRing && setup.mixBuffer, "the buffers are allocated before a block is filled");
    const int32_t frames = setup.blockFrames;
    // Relaxed is enough, because the thread filling blocks is also the one that last moved the
    // index or was started after it.
    const int32_t filled = sharedPlayerState.nextRingBlock.load(std::memory_order_relaxed);
    float* block = setup.mixBuffer + static_cast<size_t>(filled) * frames * 2;
    std::memset(block, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
    mixSong(setup.currentSong, block, frames);
    convertToPcm(setup.outputRing + static_cast<size_t>(filled) * frames * 2, block, frames);
    const int32_t next = filled + 1 == setup.ringBlockCount ? 0 : filled + 1;
    // Release order publishes the samples before the index, so a thread that loads the new value
    // also sees the finished block.
    sharedPlayerState.nextRingBlock.store(next, std::memory_order_release);
}

void mixAhead(int64_t frames) {
    ISOLINE_ASSERT(!audioThreadRunning(), setUpRule);
    const MusicSetup& setup = musicSetup;
    float* scratch = setup.mixBuffer;  // block 0, which the premix mixes afresh
    while (setup.currentSong && frames > 0) {
        // Cut to block size because the scratch area is one block: 1000 frames with 884-frame
        // blocks are mixed as 884 and then 116.
        const int32_t n = frames < setup.blockFrames ? static_cast<int32_t>(frames) : setup.blockFrames;
        std::memset(scratch, 0, static_cast<size_t>(n) * 2 * sizeof(float));
        mixSong(setup.currentSong, scratch, n);
        frames -= n;
    }
}

void refillBlocks() {
    SharedPlayerState& shared = sharedPlayerState;
    uint32_t frames = platformAudioBytesPlayed() / 4;
    const MusicSetup& setup = musicSetup;
    // The byte count runs on across loops, so the remainder gives the place in the ring. With
    // 88400 ring frames and 884 per block, 90000 frames played leave 1600, which is block 1;
    // filling stops before that block, as it is being heard.
    int32_t playing = static_cast<int32_t>(frames % static_cast<uint32_t>(setup.ringFrames)) / setup.blockFrames;
    while (shared.nextRingBlock != playing) {
        shared.audioThreadFilling = true;
        fillBlock();
        shared.audioThreadFilling = false;
    }
}

int audioThread(void*) {
    // Set before any fill, because fillBlock asserts on it while the thread runs.
    runningOnAudioThread = true;
    SharedPlayerState& shared = sharedPlayerState;
    shared.audioThreadDone = false;
    while (!shared.audioThreadStopRequested.load()) {
        refillBlocks();
        platformSleep(5);
    }
    // The last store to shared state: once stopSong sees it, the buffers are freed.
    shared.audioThreadDone = true;
    return 0;
}
