#include "tools/capture/sound_track.h"

#include "assets/embedded.h"
#include "music/player.h"
#include "music/player_start.h"
#include "platform/interrupts.h"
#include "tools/xm2wav/wav_file.h"

bool writeSoundTrack(WavFile* wav, int64_t firstFrame, int64_t endFrame, std::string* reason) {
    // The live start without the device: the same rate, load and song reset.
    const EmbeddedAsset module = assetMusic();
    PlayerDesc desc = {};
    desc.output = PlayerOutput::Blocks;
    const PlayerStart started = startPlayer(module.data, static_cast<int32_t>(module.size), desc);
    if (started.status != PlayerStatus::Playing) {
        wavAbandon(wav);
        *reason = started.status == PlayerStatus::NotLoaded
                      ? std::string("the embedded module does not load: ") + started.loadError
                      : std::string("out of memory");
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
    stopPlayer(started.song);
    if (platformInterruption()) {
        wavAbandon(wav);
        *reason = "interrupted";
        return false;
    }
    return wavFinish(wav, reason);
}
