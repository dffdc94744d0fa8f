// The player's set-up in its one order: the file routines before the device (the
// device does not open without them), the rate before the load (the song's tick
// length is counted in output frames), the block sizes before the buffers.
#include "music/player_start.h"

#include "music/file_callbacks.h"
#include "music/loader.h"
#include "music/player.h"
#include "music/state.h"
#include "platform/check.h"

namespace {

constexpr int32_t defaultRingBlocks = 100;  // about 2 s at any rate with the rate's own block
constexpr int32_t lowestRate = 1000, highestRate = 384000;

bool validDescription(const PlayerDesc& desc) {
    if (desc.rate != 0 && (desc.rate < lowestRate || desc.rate > highestRate)) return false;
    if (desc.blockFrames < 0 || desc.ringBlocks < 0 || desc.startFrame < 0) return false;
    // The ring's byte count is handed to the device as 32 bits.
    const int64_t blockFrames = desc.blockFrames ? desc.blockFrames : 4;
    const int64_t ringBlocks = desc.ringBlocks ? desc.ringBlocks : defaultRingBlocks;
    return blockFrames * ringBlocks <= INT32_MAX / 4;
}

}  // namespace

PlayerStart startPlayer(const uint8_t* module, int32_t size, const PlayerDesc& desc) {
    ISOLINE_ASSERT(!runningOnAudioThread, "the player is started from the main thread");
    ISOLINE_ASSERT(!audioThreadRunning(), "a player is started only while none plays: stopPlayer first");
    PlayerStart result = {PlayerStatus::BadDescription, nullptr, nullptr};
    if (!validDescription(desc)) return result;
    const int32_t rate = desc.rate ? desc.rate : soundRate;
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    setMemoryModule(module, size);
    const bool device = desc.output == PlayerOutput::Device;
    if (device && !openOutput(rate)) {
        setMemoryModule(nullptr, 0);
        result.status = PlayerStatus::NoDevice;
        return result;
    }
    if (!device) setOutputRate(rate);
    if (desc.blockFrames || desc.ringBlocks)
        useFixedBlocks(desc.blockFrames ? desc.blockFrames : blockFrameCount(),
                       desc.ringBlocks ? desc.ringBlocks : defaultRingBlocks);
    Song* song = loadSong("memory");  // the memory file ignores the name
    setMemoryModule(nullptr, 0);      // the song holds copies of all it needs
    if (!song) {
        result.status = PlayerStatus::NotLoaded;
        result.loadError = lastLoadError() ? lastLoadError() : "invalid";
        return result;
    }
    bool ready;
    if (device) {
        ready = playSongFrom(song, desc.startFrame);
    } else {
        startSongState(song);
        ready = allocateBuffers();
        if (ready) mixAhead(desc.startFrame);
    }
    if (!ready) {
        stopSong(song);
        freeSong(song);
        result.status = PlayerStatus::OutOfMemory;
        return result;
    }
    result.status = PlayerStatus::Playing;
    result.song = song;
    return result;
}

void stopPlayer(Song* song) {
    ISOLINE_ASSERT(!runningOnAudioThread,
                   "the player is stopped from the main thread: the audio thread would wait for itself");
    if (song) stopSong(song);
    closeOutput();
    freeSong(song);
}
