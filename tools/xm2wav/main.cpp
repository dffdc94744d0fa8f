// xm2wav: renders an XM module with the production's player to a WAV file, or
// prints its replay state tick by tick.
#include "isoline_version.h"
#include "music/player.h"
#include "music/player_start.h"
#include "music/sound_rate.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "tools/xm2wav/module_extent.h"
#include "tools/xm2wav/render.h"
#include "tools/xm2wav/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const char* usageText =
    "usage: xm2wav MODULE.xm OUT.wav [--seconds S] [--rate R] [--strict] [--overwrite]\n"
    "       xm2wav --trace N MODULE.xm\n"
    "       xm2wav --replay-trace N MODULE.xm\n"
    "       xm2wav --help | --version\n";

const char* helpText =
    "Renders an XM module with the production's own player (the same block filler,\n"
    "without a sound device) to a 16-bit stereo WAV file.\n"
    "\n"
    "  --seconds S   render S seconds (default: one pass, until the order position\n"
    "                first moves back to the same or an earlier entry; at most an hour)\n"
    "  --rate R      output rate in frames per second, 8000..192000 (default 44100)\n"
    "  --strict      refuse a module shorter than its header says (without it: a\n"
    "                warning, and what is missing plays silent)\n"
    "  --overwrite   replace OUT.wav when it is a file that exists already\n"
    "  --trace N     print the replay state after each of the first N ticks, with the\n"
    "                voices mixed between ticks in blocks of 884 frames\n"
    "  --replay-trace N   the same, calling the tick routine directly, never mixing\n"
    "\n"
    "Trace lines: 'T k orderPosition row tick speed bpm framesPerTick globalVolume',\n"
    "then per channel 'C ch voice period periodDelta volume leftGain rightGain\n"
    "panning stepInt stepFrac sample' (sample: '-' none, 'E' empty, else i.s).\n"
    "\n"
    "OUT.wav '-' writes the WAV to standard output. An existing file is never\n"
    "replaced without --overwrite, and never when it is the module itself (by any\n"
    "name: a link or a hard link to it too). A file is written under a temporary\n"
    "name beside it (beside a link's target) and moved into place when complete;\n"
    "a FIFO or a device is written directly and never replaced. The output is\n"
    "checked before the rendering starts. Ctrl-C, SIGTERM and SIGHUP remove what\n"
    "is unfinished; a reader that goes away (a closed pipe) is a failed write.\n"
    "Exit status: 0 done, 1 usage error, 2 the module cannot be read or loaded (or\n"
    "is cut short, with --strict), 3 the output cannot or may not be written,\n"
    "129/130/143 "
    "interrupted by SIGHUP/SIGINT/SIGTERM.\n";

// Returns the usage status, so that main() can report a mistake and leave in one statement.
int usage(const std::string& message) {
    std::fprintf(stderr, "xm2wav: %s\n%s", message.c_str(), usageText);
    return 1;
}

// Takes a whole argument as a decimal number of 0 or more and writes *value only on success. "12x"
// fails because strtoll stops at the x, and "" because it never moves.
bool parseCount(const char* text, int64_t* value) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would
    // refuse a good number.
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno || !end || *end || end == text || v < 0) return false;
    *value = v;
    return true;
}

// The loader takes a module of up to this many bytes (its memory file counts in int32_t).
constexpr int64_t largestModule = 0x7FFFFFFF;

// A stream of unknown length (a pipe, a device) has read the whole module once
// its headers account for every byte, and is no module at all once its first
// bytes are not the signature: reading stops there at once, so an endless
// stream costs nothing. A file's length is known: it is read whole, as the loader sees it.
bool streamHasModule(const std::vector<uint8_t>& bytes) {
    static const char signature[] = "Extended Module: ";
    // The array's size counts the terminating zero, which is not part of the signature: 18 - 1 =
    // 17 bytes.
    const size_t signatureBytes = sizeof signature - 1;
    // Compares only as many bytes as have arrived. A stream that has given "Ext" so far goes on,
    // while one that starts with "RIFF" ends here; true means stop reading, not that the module is
    // good.
    if (std::memcmp(bytes.data(), signature, std::min(bytes.size(), signatureBytes)) != 0) return true;
    // Too little to ask moduleExtent() about; the caller reads on.
    if (bytes.size() < 80) return false;
    const ModuleExtent extent = moduleExtent(bytes);
    // While headers are cut the expected size may still grow, so it counts only once they are all
    // there.
    return !extent.headersCut && static_cast<int64_t>(bytes.size()) >= extent.expected;
}

// Reads the module into *bytes, or returns false with a reason. On false *bytes may hold a part of
// the input, so the caller must not use it.
bool readFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* reason) {
    struct stat info = {};
    // A failed stat is not reported here: if the file cannot be opened either, fopen below gives
    // the reason, and if it can, it is read like a stream.
    const bool known = stat(path.c_str(), &info) == 0;
    // Opening a folder for reading can succeed on Unix and fail only at the first read, so it is
    // refused here with a clearer reason.
    if (known && S_ISDIR(info.st_mode)) {
        *reason = "it is a folder, not a module";
        return false;
    }
    const bool regular = known && S_ISREG(info.st_mode);
    if (regular && info.st_size > largestModule) {
        *reason = "file too large (a module has at most " + std::to_string(largestModule) + " bytes)";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *reason = std::strerror(errno);
        return false;
    }
    // A file of known size is read into one allocation (a pipe grows it as it goes).
    if (regular && info.st_size > 0) bytes->reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes->insert(bytes->end(), buffer, buffer + n);
        // Runs after every chunk, so a pipe that its writer keeps open ends the loop as soon as
        // the module is whole; waiting for the end of input could take for ever.
        if (!regular && streamHasModule(*bytes)) break;
        // The size check above covers only regular files; this one stops streams, and files that
        // grow while they are read. main() relies on the limit when it casts the size to int32_t.
        if (static_cast<int64_t>(bytes->size()) > largestModule) {
            std::fclose(f);
            *reason = "file too large (a module has at most " + std::to_string(largestModule) + " bytes)";
            return false;
        }
    }
    // Saved first, because fclose may change errno before the message is made.
    const int error = errno;
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) *reason = std::string("read error: ") + std::strerror(error);
    return !bad;
}

// Whatever went to standard output (the trace, the WAV, the help) must have got
// there: a full disk or a closed pipe is the output failing, status 3.
int finishStandardOutput(int status) {
    std::string reason;
    // The flush runs in either case, but an earlier failure keeps its status: a module that could
    // not be loaded stays 2 even if standard output fails as well.
    if (platformFinishStandardOutput(&reason) || status != 0) return status;
    std::fprintf(stderr, "xm2wav: %s\n", reason.c_str());
    return 3;
}

}  // namespace

// Goes through the arguments, the output checks, the module and then the trace or the rendering,
// so a wrong option or a refused output is reported before the module is read. Once a song exists,
// each way out has to call stopPlayer().
int main(int argc, char** argv) {
    platformBinaryStandardOutput();  // the same trace bytes on every system
    std::vector<std::string> positional;
    // A negative value means not given, here and for traceTicks below. The trace needs this
    // because 0 is a valid count: "--trace 0" is still a trace.
    double seconds = -1;
    int64_t rate = soundRate, traceTicks = -1;
    bool mixTrace = true, strict = false, overwrite = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(usageText, stdout);
            std::fputs("\n", stdout);
            std::fputs(helpText, stdout);
            return finishStandardOutput(0);
        }
        if (a == "--version") {
            std::printf("xm2wav %s\n", ISOLINE_VERSION);
            return finishStandardOutput(0);
        }
        if (a == "--strict") {
            strict = true;
            continue;
        }
        if (a == "--overwrite") {
            overwrite = true;
            continue;
        }
        if (a == "--seconds" || a == "--rate" || a == "--trace" || a == "--replay-trace") {
            if (i + 1 >= argc) return usage(a + " needs a value");
            // Takes the next argument whatever it looks like: in "--rate --strict" the second word
            // is the rate, and is refused as no number.
            const char* value = argv[++i];
            if (a == "--seconds") {
                char* end = nullptr;
                seconds = std::strtod(value, &end);
                // strtod also accepts "inf" and "nan", so the finite test is needed beside the
                // range test.
                if (!end || *end || end == value || !std::isfinite(seconds) || seconds <= 0)
                    return usage("--seconds needs a number above 0");
            } else if (a == "--rate") {
                if (!parseCount(value, &rate) || rate < 8000 || rate > 192000)
                    return usage("--rate needs a whole number from 8000 to 192000");
            } else {
                // Refuses the same option given twice as well, since the first one has already set
                // traceTicks.
                if (traceTicks >= 0) return usage("only one of --trace and --replay-trace");
                if (!parseCount(value, &traceTicks)) return usage(a + " needs a whole number of ticks");
                mixTrace = a == "--trace";
            }
            continue;
        }
        // A lone "-" passes as a positional argument, because it names standard output.
        if (a.size() > 1 && a[0] == '-') return usage("unknown option " + a);
        positional.push_back(a);
    }
    const bool tracing = traceTicks >= 0;
    if (tracing && positional.size() != 1) return usage("a trace takes exactly one module");
    if (!tracing && positional.size() != 2) return usage("give a module and an output file");
    if (tracing && seconds > 0) return usage("--seconds does not apply to a trace");
    // Negative means that no length was chosen and one pass is to be measured. A chosen length can
    // be 0, as 0.00001 s at 44100 is 0.441 frames, and must not be taken for that case.
    int64_t frames = -1;
    if (seconds > 0) {
        // Part frames are dropped: 0.0001 s at 44100 is 4.41 and gives 4 frames. The limit is
        // compared as a double, because converting one too large for int64_t is undefined.
        double f = std::floor(seconds * static_cast<double>(rate));
        if (f > static_cast<double>(wavMaxFrames)) return usage("--seconds is longer than a WAV file can hold");
        frames = static_cast<int64_t>(f);
    }

    if (tracing && overwrite) return usage("--overwrite applies to an output file, not to a trace");
    std::string reason;
    if (!tracing) {
        const std::string& output = positional[1];
        // Tested whether or not --overwrite was given, so that option cannot replace the module or
        // this program.
        if (platformSameFile(output, positional[0]) || platformSameFile(output, platformOwnProgram())) {
            std::fprintf(stderr, "xm2wav: %s is %s; name another output (nothing was written)\n", output.c_str(),
                         platformSameFile(output, positional[0]) ? "the module being read" : "this program");
            return 3;
        }
        if (!overwrite && platformOutputExists(output)) {
            std::fprintf(stderr, "xm2wav: %s exists already; give --overwrite to replace it\n", output.c_str());
            return 3;
        }
        if (!platformCheckOutput(output, &reason)) {
            std::fprintf(stderr, "xm2wav: %s\n", reason.c_str());
            return 3;
        }
    }
    platformCatchInterrupts();
#ifdef SIGPIPE
    // A reader that goes away shows as a failed write with its reason, as in the capture.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    std::vector<uint8_t> bytes;
    if (!readFile(positional[0], &bytes, &reason)) {
        std::fprintf(stderr, "xm2wav: cannot read %s: %s\n", positional[0].c_str(), reason.c_str());
        return 2;
    }
    PlayerDesc desc = {};
    desc.rate = static_cast<int32_t>(rate);
    desc.output = PlayerOutput::Blocks;
    // The size fits int32_t because readFile() refuses anything above largestModule.
    const PlayerStart started = startPlayer(bytes.data(), static_cast<int32_t>(bytes.size()), desc);
    Song* song = started.song;
    // A null song covers both failures: loadError is set when the module was refused, and null
    // when memory ran out.
    if (!song) {
        std::fprintf(stderr, "xm2wav: cannot load %s: %s\n", positional[0].c_str(),
                     started.loadError ? started.loadError : "out of memory");
        return 2;
    }
    const ModuleExtent extent = moduleExtent(bytes);
    // A short module has loaded all the same; this part only words the message and, with --strict,
    // gives up.
    if (extent.missing > 0) {
        std::string cut;
        if (!extent.cutPatterns.empty()) cut += "; patterns " + numberList(extent.cutPatterns);
        if (!extent.cutInstruments.empty())
            cut += std::string(cut.empty() ? "; " : " and ") + "instruments " + numberList(extent.cutInstruments);
        if (!cut.empty()) cut += " play silent where their data is missing";
        // With cut headers the sizes they would have given are unknown, so the number of missing
        // bytes is only a lower bound.
        std::fprintf(stderr, "xm2wav: %s%s is %s%lld bytes shorter than its header says%s\n",
                     strict ? "" : "warning: ", positional[0].c_str(), extent.headersCut ? "at least " : "",
                     static_cast<long long>(extent.missing), cut.c_str());
        if (strict) {
            stopPlayer(song);
            return 2;
        }
    }
    int status = 0;
    if (tracing) {
        printTrace(song, traceTicks, mixTrace, stdout);
        stopPlayer(song);
        return finishStandardOutput(status);
    }
    if (frames < 0) {
        // The header needs the length before the first sample: run the pass without
        // mixing, then start again from the same reset state.
        const int64_t oneHour = static_cast<int64_t>(rate) * 3600;
        // The hour is counted in frames, 158760000 at 44100. A negative result means the song did
        // not come back within it, and the hour itself becomes the length.
        frames = passFrames(song, oneHour);
        if (frames < 0) {
            frames = oneHour;
            std::fprintf(stderr,
                         "xm2wav: warning: %s does not come back to an earlier order within an hour; "
                         "rendering its first hour (use --seconds to choose)\n",
                         positional[0].c_str());
        }
        setOutputRate(static_cast<int32_t>(rate));
        startSongState(song);
    }
    if (!renderWav(positional[1], frames, &reason)) {
        // renderWav() returns false for an interrupt as for a failed write, so the interrupt is
        // asked about first; it has its own status, such as 130 after Ctrl-C.
        if (platformInterruption()) {
            std::fprintf(stderr, "xm2wav: interrupted before %s was complete; nothing unfinished is left\n",
                         positional[1].c_str());
            status = platformInterruptedStatus();
        } else {
            std::fprintf(stderr, "xm2wav: %s\n", reason.c_str());
            status = 3;
        }
    }
    // Success and failure meet here, so the song is released in both cases. The last flush matters
    // when the WAV itself went to standard output: a failure there turns status 0 into 3.
    stopPlayer(song);
    return finishStandardOutput(status);
}
