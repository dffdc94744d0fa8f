// The shell's three calls into the player, over the embedded module.
#include "music/music.h"

#include "assets/embedded.h"
#include "music/player.h"
#include "music/state.h"

// Keeps one song handle in the main thread's state: starting stores whatever handle the player
// returns, restarting and stopping pass it on, and stopping then clears it, so a later restart is
// given null and plays nothing.
PlayerStatus startMusic(int64_t frame) {
    const EmbeddedAsset module = assetMusic();
    PlayerDesc desc = {};
    desc.startFrame = frame;
    const PlayerStart started = startPlayer(module.data, static_cast<int32_t>(module.size), desc);
    mainThreadMusicState.songHandle = started.song;
    return started.status;
}

void restartMusic(int64_t frame) { playSongFrom(mainThreadMusicState.songHandle, frame); }

void stopMusic() {
    stopPlayer(mainThreadMusicState.songHandle);
    mainThreadMusicState.songHandle = nullptr;
}
