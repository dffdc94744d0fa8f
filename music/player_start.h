// The player in one call: module bytes in memory, loaded and set up for playing
// from one description whose zero fields mean the defaults. The call says what
// happened; the caller decides what the user is told. The file routines the
// loader reads through (a memory file over the given bytes) are registered here
// and nowhere else.
#pragma once

#include "music/song.h"
#include "music/sound_rate.h"

#include <cstdint>

enum class PlayerOutput : uint8_t {
    Device,  // the sound device: the ring premixed, looped on the device, refilled by the audio thread
    Blocks,  // no device, no thread: the caller fills the ring itself (fillBlock, ringBlock in player.h)
};

struct PlayerDesc {
    int32_t rate;         // output frames per second, 1000..384000; 0: soundRate
    int32_t blockFrames;  // frames per ring block; 0: the rate's 20 ms block, a multiple of 4 (884 at soundRate)
    int32_t ringBlocks;   // blocks in the ring; 0: 100 (about 2 s of sound ahead)
    PlayerOutput output;  // 0 (Device): the production's live sound
    int64_t startFrame;   // frames mixed and dropped before the ring's first block, >= 0; 0: the song's start
};

enum class PlayerStatus : uint8_t {
    Playing,         // the song is playing (Device) or ready for the caller's fillBlock (Blocks)
    NoDevice,        // Device: no sound device opened; nothing is left open
    NotLoaded,       // the module does not load (PlayerStart::loadError says why)
    OutOfMemory,     // the ring or the mix buffer could not be had; the song is freed
    BadDescription,  // a field out of its range; nothing was done
};

struct PlayerStart {
    PlayerStatus status;
    Song* song;             // the song when Playing, else none; the caller ends it with stopPlayer
    const char* loadError;  // NotLoaded: why, in a few words; else none
};

// Registers the memory file over module[0..size) and loads it, sets the rate and
// block sizes, resets the song to its start, allocates the ring and, with Device,
// opens the device first, premixes the ring from desc.startFrame, queues it and
// starts the audio thread. The bytes may go once it returns (the song holds
// copies). With Device the device stays open after NotLoaded and OutOfMemory:
// it plays nothing until stopPlayer closes it. Main thread; never while an audio
// thread runs (stopPlayer first).
PlayerStart startPlayer(const uint8_t* module, int32_t size, const PlayerDesc& desc);
// Ends the audio thread (waiting for a block in progress), releases the ring and
// the mix buffer, closes the device and frees the song. Harmless with no song and
// when nothing was started. Main thread only.
void stopPlayer(Song* song);
