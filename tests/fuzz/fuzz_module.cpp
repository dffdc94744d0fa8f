// libFuzzer target: loads any bytes as a module and plays a few hundred ticks
// with mixing. Built with clang, AddressSanitizer and
// UndefinedBehaviorSanitizer in a build of its own (tests/fuzz/CMakeLists.txt).
#include "music/player.h"
#include "music/player_start.h"
#include "music/rows.h"

#include <cstddef>
#include <cstdint>

namespace {
int32_t ticksPlayed = 0;
void countedTick(Song* song) {
    songTick(song);
    ++ticksPlayed;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    // A low rate keeps each run short and makes loop boundaries come often.
    PlayerDesc desc = {};
    desc.rate = 1000;
    desc.output = PlayerOutput::Blocks;
    Song* song = startPlayer(data, static_cast<int32_t>(size), desc).song;
    if (!song) return 0;
    song->tickRoutine = countedTick;
    ticksPlayed = 0;
    int64_t frames = 0;
    while (ticksPlayed < 300 && frames < 8000) {
        fillBlock();
        frames += blockFrameCount();
    }
    stopPlayer(song);
    return 0;
}
