// The player's set-up in the page's audio worklet: the embedded module started in
// one call, with the worklet as the sound device (platform/web): the ring is
// premixed and looped on it, and its audio thread cannot start there, so the worklet
// refills the ring itself after each render call.
#include "web/music_start.h"

#include "assets/embedded.h"
#include "music/player_start.h"

bool startWorkletMusic(int64_t frame) {
    const EmbeddedAsset module = assetMusic();
    PlayerDesc desc = {};
    desc.startFrame = frame;
    return startPlayer(module.data, static_cast<int32_t>(module.size), desc).status == PlayerStatus::Playing;
}
