// libFuzzer target: loads any bytes as a module and plays a few hundred ticks
// with mixing. Built with clang, AddressSanitizer and
// UndefinedBehaviorSanitizer in a build of its own (tests/fuzz/CMakeLists.txt).
#include "music/file_callbacks.h"
#include "music/loader.h"
#include "music/mixer.h"
#include "music/player.h"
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
    setOutputRate(1000);
    setFileCallbacks(memOpen, memClose, memRead, memSeek, memTell);
    setMemoryModule(data, static_cast<int32_t>(size));
    Song* song = loadSong("fuzz.xm");
    if (!song) return 0;
    startSongState(song);
    song->tickRoutine = countedTick;
    ticksPlayed = 0;
    if (allocateBuffers()) {
        int64_t frames = 0;
        while (ticksPlayed < 300 && frames < 8000) {
            fillBlock();
            frames += blockFrameCount();
        }
    }
    stopSong(song);
    freeSong(song);
    return 0;
}
