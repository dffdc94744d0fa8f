// The calls the page's audio worklet (web/music-worklet.js) makes into the player,
// exported from the WebAssembly module by name (web/CMakeLists.txt).
#include "platform/web/web_audio.h"
#include "music/player.h"
#include "web/music_start.h"

namespace {
// A render quantum is 128 frames today; the buffers leave room for larger ones.
constexpr int32_t maxQuantumFrames = 4096;
float quantumLeft[maxQuantumFrames];
float quantumRight[maxQuantumFrames];
bool musicPlaying = false;  // webMusicStart succeeded: the ring plays and may be refilled
}  // namespace

extern "C" {

// Starts the music at output frame `frame` (a double: JavaScript numbers); 1 on
// success, 0 when the module does not load (the worklet then plays silence).
int webMusicStart(double frame) {
    musicPlaying = startWorkletMusic(static_cast<int64_t>(frame));
    return musicPlaying ? 1 : 0;
}

// The two channel buffers webMusicRender fills, maxQuantumFrames floats each.
float* webMusicLeft() { return quantumLeft; }
float* webMusicRight() { return quantumRight; }

// Plays the next `frames` frames (1..4096) into the channel buffers, then refills
// every ring block that has finished playing, as the audio thread's poll does.
void webMusicRender(int32_t frames) {
    if (frames < 1 || frames > maxQuantumFrames) return;
    webAudioRender(quantumLeft, quantumRight, frames);
    if (musicPlaying) refillBlocks();
}

// Moves the music on by `frames` frames that the context's clock passed without
// asking for them (the browser skips frames when its audio thread falls behind):
// they are played into the channel buffers and dropped, refilling as they go, so
// that the next frame rendered is the song at the context's frame again.
void webMusicSkip(double frames) {
    while (frames > 0) {
        const int32_t n = frames < maxQuantumFrames ? static_cast<int32_t>(frames) : maxQuantumFrames;
        webMusicRender(n);
        frames -= n;
    }
}
}
