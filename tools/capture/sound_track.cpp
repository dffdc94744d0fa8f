#include "tools/capture/sound_track.h"

#include "assets/embedded.h"
#include "music/file_callbacks.h"
#include "music/loader.h"
#include "music/player.h"
#include "platform/interrupts.h"
#include "tools/xm2wav/wav_file.h"

bool writeSoundTrack(WavFile* wav, int64_t firstFrame, int64_t endFrame, std::string* reason) {
    // The live start without the device: openOutput's rate set-up, the memory
    // file, the load, and playSong's state reset and buffers.
    setOutputRate(44100);
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    const EmbeddedAsset module = assetMusic();
    setMemoryModule(module.data, static_cast<int32_t>(module.size));
    Song* song = loadSong("music.xm");
    if (!song) {
        *reason = std::string("the embedded module does not load: ") + (songLoadError ? songLoadError : "invalid");
        wavAbandon(wav);
        return false;
    }
    startSongState(song);
    if (!allocateBuffers()) {
        freeSong(song);
        wavAbandon(wav);
        *reason = "out of memory";
        return false;
    }
    // Blocks are filled in ring order from block 0, exactly as the live premix
    // and audio thread do; the ring's block k holds the frames just mixed.
    nextRingBlock = 0;
    int64_t mixed = 0;
    while (mixed < endFrame && !platformInterruption() && !wav->out.error) {
        const int32_t block = nextRingBlock;
        fillBlock();
        const int64_t begin = firstFrame > mixed ? firstFrame : mixed;
        const int64_t end = endFrame < mixed + blockFrames ? endFrame : mixed + blockFrames;
        if (begin < end)
            wavWrite(wav, outputRing + (static_cast<size_t>(block) * blockFrames + (begin - mixed)) * 2,
                     static_cast<uint32_t>(end - begin));
        mixed += blockFrames;
    }
    freeSong(song);
    if (platformInterruption()) {
        wavAbandon(wav);
        *reason = "interrupted";
        return false;
    }
    return wavFinish(wav, reason);
}
