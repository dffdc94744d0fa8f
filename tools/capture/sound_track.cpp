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
        *reason = std::string("the embedded module does not load: ") + (lastLoadError() ? lastLoadError() : "invalid");
        wavAbandon(wav);
        return false;
    }
    startSongState(song);
    if (!allocateBuffers()) {
        stopSong(song);
        freeSong(song);
        wavAbandon(wav);
        *reason = "out of memory";
        return false;
    }
    // Blocks are filled in ring order from block 0, exactly as the live premix
    // and audio thread do; the ring's block k holds the frames just mixed.
    int64_t mixed = 0;
    while (mixed < endFrame && !platformInterruption() && !wav->out.error) {
        const int32_t block = nextBlockToFill();
        fillBlock();
        const int64_t begin = firstFrame > mixed ? firstFrame : mixed;
        const int64_t end = endFrame < mixed + blockFrameCount() ? endFrame : mixed + blockFrameCount();
        if (begin < end) wavWrite(wav, ringBlock(block) + (begin - mixed) * 2, static_cast<uint32_t>(end - begin));
        mixed += blockFrameCount();
    }
    stopSong(song);
    freeSong(song);
    if (platformInterruption()) {
        wavAbandon(wav);
        *reason = "interrupted";
        return false;
    }
    return wavFinish(wav, reason);
}
