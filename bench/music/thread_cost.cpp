// The audio thread's CPU cost while music plays: the real player thread polls a
// virtual device whose position advances with the wall clock, as a sound card's
// would. Prints the audio thread's CPU time as a share of one core (and the whole
// process's). Usage: music_thread_cost [SECONDS] [MODULE.xm]; without a module
// it plays the embedded one.
#include "assets/embedded.h"
#include "music/player_start.h"
#include "platform/headless/headless_audio.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {
// CPU seconds of every thread but the main one, from the scheduler's own
// nanosecond accounting (/proc/self/task/TID/schedstat, first field).
double otherThreadsSeconds() {
    double total = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == getpid()) continue;
            const std::string path = std::string("/proc/self/task/") + entry->d_name + "/schedstat";
            if (FILE* f = std::fopen(path.c_str(), "r")) {
                unsigned long long ns = 0;
                if (std::fscanf(f, "%llu", &ns) == 1) total += ns * 1e-9;
                std::fclose(f);
            }
        }
        closedir(tasks);
    }
    return total;
}

double cpuSeconds() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}
}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    std::vector<uint8_t> bytes;
    if (argc > 2) {
        FILE* f = std::fopen(argv[2], "rb");
        if (!f) {
            std::fprintf(stderr, "music_thread_cost: cannot read %s\n", argv[2]);
            return 2;
        }
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    } else {
        const EmbeddedAsset module = assetMusic();
        bytes.assign(module.data, module.data + module.size);
    }
    // Premixes the ring on this thread, then starts the audio thread.
    const PlayerStart started = startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), PlayerDesc{});
    if (started.status == PlayerStatus::NoDevice) return 1;
    Song* song = started.song;
    if (!song) {
        std::fprintf(stderr, "music_thread_cost: the module does not load: %s\n",
                     started.loadError ? started.loadError : "out of memory");
        stopPlayer(nullptr);
        return 2;
    }
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    uint64_t bytesPlayed = 0;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const uint64_t due = static_cast<uint64_t>(elapsed * soundRate) * 4;
        headlessAudioAdvance(static_cast<uint32_t>(due - bytesPlayed));
        bytesPlayed = due;
        if (elapsed >= seconds) break;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuBefore;
    const double audioThread = otherThreadsSeconds();  // the audio thread is the only other one
    stopPlayer(song);
    std::printf(
        "played %.1f s: the audio thread used %.4f s of CPU = %.3f %% of one core "
        "(whole process %.3f %%)\n",
        wall, audioThread, 100.0 * audioThread / wall, 100.0 * cpu / wall);
    return 0;
}
