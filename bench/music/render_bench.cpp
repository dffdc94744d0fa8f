// How fast the player renders: the embedded module and every *.xm in
// $ISOLINE_BENCH_MODULES (compare.sh fetches real modules from Debian packages
// there), 60 s of 44,100 Hz stereo per iteration. The counter x_real_time is
// seconds of music rendered per second of one core.
#include "assets/embedded.h"
#include "music/player.h"
#include "music/player_start.h"

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Registers one benchmark per module at run time, all sharing render, which starts a player in
// block output mode and pulls blocks from it by hand. The module bytes are bound at registration,
// so files are read before any timing starts. Player calls must stay between startPlayer and
// stopPlayer.
constexpr double secondsPerIteration = 60.0;

void render(benchmark::State& state, std::vector<uint8_t> bytes) {
    PlayerDesc desc = {};
    desc.output = PlayerOutput::Blocks;
    const PlayerStart started = startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), desc);
    Song* song = started.song;
    if (!song) {
        state.SkipWithError(started.loadError ? started.loadError : "out of memory");
        return;
    }
    // Rounds down to whole blocks: if a block had 1024 frames, 2,646,000 frames would give 2583
    // blocks.
    const int blocks = static_cast<int>(secondsPerIteration * outputRate() / blockFrameCount());
    for (auto _ : state) {
        // Rewinds the song so that each iteration renders the same opening stretch.
        startSongState(song);
        for (int i = 0; i < blocks; ++i) fillBlock();
        benchmark::DoNotOptimize(ringBlock(0)[0]);
    }
    // The rate flag divides by the measured time: 10 iterations taking 2 s give 600 / 2 = 300.
    state.counters["x_real_time"] =
        benchmark::Counter(secondsPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    stopPlayer(song);
}

// A file that cannot be opened yields an empty vector, the same as an empty file.
std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const EmbeddedAsset module = assetMusic();
    benchmark::RegisterBenchmark("Render/production", render,
                                 std::vector<uint8_t>(module.data, module.data + module.size))
        ->Unit(benchmark::kMillisecond);
    if (const char* dir = std::getenv("ISOLINE_BENCH_MODULES")) {
        if (DIR* listing = opendir(dir)) {
            while (dirent* entry = readdir(listing)) {
                const std::string name = entry->d_name;
                // The length check comes first because size() - 3 would wrap around for names such
                // as ".". It also drops a bare ".xm".
                if (name.size() < 4 || name.substr(name.size() - 3) != ".xm") continue;
                benchmark::RegisterBenchmark(("Render/" + name).c_str(), render,
                                             readFile(std::string(dir) + "/" + name))
                    ->Unit(benchmark::kMillisecond);
            }
            closedir(listing);
        }
    }
    // Runs after the registrations, so command-line filters apply to the modules found above as
    // well.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
