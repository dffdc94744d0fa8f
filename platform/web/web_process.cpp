// The page's clock, the end of the program and start-up memory.
//
// The clock is the page's script's (isolineClock): it counts the sound's time while
// the music plays, so that the picture stays in step with what is heard whatever
// the page does (a hidden tab, slow frames), and holds still while a run is being
// set up, so that the run's first frame is at its start however long that takes.
//
// A page cannot end its process: platformExit tells the page's script
// (isolineExit), then leaves through the C library's exit, which unwinds to the
// page's call into the module as a thrown ExitStatus.
#include "platform/platform.h"
#include "platform/startup_memory.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>

EM_JS(double, webPageClock, (), { return Module['isolineClock'](); });
EM_JS(void, webTellPageOfExit, (int status), { Module['isolineExit'](status); });

uint32_t platformMilliseconds() {
    // The 32-bit count wraps as the native millisecond counters do.
    return static_cast<uint32_t>(static_cast<uint64_t>(std::floor(webPageClock())));
}

void platformExit(int status) {
    webTellPageOfExit(status);
    std::_Exit(status);
}

void* platformAllocate(size_t bytes) {
    void* block = startupCalloc(bytes);
    if (!block) platformExit(1);
    return block;
}
