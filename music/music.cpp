// The shell's two calls into the player.
#include "music/music.h"

#include "assets/embedded.h"
#include "music/file_callbacks.h"
#include "music/loader.h"
#include "music/player.h"
#include "music/state.h"
#include "platform/platform.h"

#include <cstdio>

void startMusic(int64_t frame) {
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    if (!openOutput(44100)) {
        std::fputs("Sound init failed.\n", stdout);
        std::fflush(stdout);
        platformExit(1);
    }
    const EmbeddedAsset module = assetMusic();
    setMemoryModule(module.data, static_cast<int32_t>(module.size));
    mainThreadMusicState.songHandle = loadSong("music.xm");  // the memory file ignores the name
    // A module that failed to load leaves the production silent.
    playSongFrom(mainThreadMusicState.songHandle, frame);
}

void restartMusic(int64_t frame) { playSongFrom(mainThreadMusicState.songHandle, frame); }

void stopMusic() {
    if (mainThreadMusicState.songHandle) {
        stopSong(mainThreadMusicState.songHandle);
        closeOutput();
        freeSong(mainThreadMusicState.songHandle);
        mainThreadMusicState.songHandle = nullptr;
        return;
    }
    closeOutput();
}
