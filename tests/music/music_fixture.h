// Loading a test module from memory and running the replay without a device.
// The tests here are white-box: they read and set the player's own state records
// (music/state.h) as well as calling its public headers.
#pragma once

#include "music/channel_setup.h"
#include "music/file_callbacks.h"
#include "music/loader.h"
#include "music/mixer.h"
#include "music/player.h"
#include "music/player_start.h"
#include "music/rows.h"
#include "music/state.h"
#include "tests/music/xm_writer.h"

#include <memory>
#include <vector>

// Stops before freeing, as every owner of a song must: a test may have played the
// song or left it the block filler's current one.
struct SongDeleter {
    void operator()(Song* song) const {
        stopSong(song);
        freeSong(song);
    }
};
using SongPtr = std::unique_ptr<Song, SongDeleter>;

// Loads module bytes through the memory file routines: the loader alone, no player.
inline SongPtr loadBytes(const std::vector<uint8_t>& bytes) {
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    setMemoryModule(bytes.data(), static_cast<int32_t>(bytes.size()));
    SongPtr song(loadSong("test.xm"));
    setMemoryModule(nullptr, 0);  // the song holds its own copies
    return song;
}

// Loads the module and sets it up for the test's own fillBlock calls at `rate`:
// replay state reset, buffers allocated, no device, no premix, no thread.
inline SongPtr startSong(const XmModule& module, int32_t rate = soundRate) {
    const std::vector<uint8_t> bytes = module.build();
    PlayerDesc desc = {};
    desc.rate = rate;
    desc.output = PlayerOutput::Blocks;
    return SongPtr(startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), desc).song);
}

inline void ticks(Song* song, int count) {
    for (int i = 0; i < count; ++i) songTick(song);
}
