// The player's set-up in the page's audio worklet: what the production's start does
// (music/music.cpp), with the worklet as the sound device. Kept apart from the
// render call so that a new set-up interface changes this file alone.
#include "web/music_start.h"

#include "assets/embedded.h"
#include "music/file_callbacks.h"
#include "music/loader.h"
#include "music/player.h"

namespace {
Song* startedSong = nullptr;  // the song webMusicStart loaded; lives as long as the worklet
}  // namespace

bool startWorkletMusic(int64_t frame) {
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    if (!openOutput(musicRate)) return false;
    const EmbeddedAsset module = assetMusic();
    setMemoryModule(module.data, static_cast<int32_t>(module.size));
    if (!startedSong) startedSong = loadSong("music.xm");  // the memory file ignores the name
    return playSongFrom(startedSong, frame);
}
