// isoline-inspect: dumps the production's internals for debugging and comparison.
#include "isoline_version.h"
#include "tools/inspect/inspect_commands.h"

#include "platform/files.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the command table. The arguments and summary texts serve the listing only and check
// nothing; run gets the arguments after the command name and returns the exit status.
struct Command {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(int argc, char** argv);
};

// Both usage() and the dispatch in main() walk this table, so a new row is enough to list a
// command and make it callable.
const Command commands[] = {
    {"channels", "DIR", "write DIR/channel-NN.raw, the bytes of procedural channels 00..30", inspectChannels},
    {"textures", "DIR", "write DIR/slot-NN.rgba, the texels of texture slots 00..41 before upload", inspectTextures},
    {"cases", "", "print the 256 cube configurations: 'c: count edges...'", inspectCases},
    {"meshes", "DIR", "write DIR/meshes.txt and DIR/mesh-NNN.vtx/.idx for the whole mesh build", inspectMeshes},
    {"timeline", "T...", "print each track's entry and scene time, and each drawn scene's camera and view",
     inspectTimeline},
    {"fieldobject", "ROW T...", "print the field object's rebuild of mesh 36 (index count, alpha) at scene times",
     inspectFieldObject},
    {"objects", "SCENE T", "print every object of a scene after its behaviour ran once at scene time T",
     inspectObjects},
    {"pages", "T...", "print every glyph's pose, drawn flag and glow on the text pages at scene times T", inspectPages},
};

// The stream tells the two uses apart: standard output when help was asked for, stderr after a
// mistake. The first column is 11 wide for the longest name, fieldobject.
void usage(FILE* out) {
    std::fprintf(out, "usage: isoline-inspect COMMAND [ARGS]\n\ncommands:\n");
    for (const Command& c : commands) std::fprintf(out, "  %-11s %-8s %s\n", c.name, c.arguments, c.summary);
    std::fprintf(out,
                 "\n  --help         show this help (COMMAND --help: the command's own)\n"
                 "  --version      print the version\n"
                 "\nTimes are whole hundredths of a second (clock units) from 0: 9550 is 95.5 s.\n"
                 "A DIR is created if missing (its parent must exist); one that holds anything\n"
                 "is refused unless --overwrite follows it. Its files are written under\n"
                 "temporary names and moved into place when complete.\n"
                 "Exit status, the same for every command: 0 done, 1 usage error (unknown\n"
                 "command, bad or negative number, scene out of range), 2 no headless GL context,\n"
                 "3 an output cannot be written (folder, file or standard output).\n");
}

}  // namespace

// Looks at every argument, not just the first, and the commands call it before anything else:
// "meshes DIR --help" prints the help and creates no folder.
bool inspectWantsHelp(int argc, char** argv) {
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    }
    return false;
}

// Writes *out only on success. A float holds whole numbers exactly up to 16777216; larger times
// may be rounded to a neighbour.
bool inspectParseHundredths(const char* text, float* out) {
    // Digits only: a fraction, a sign or an exponent is refused, never rounded.
    long value = 0;
    int digits = 0;
    for (const char* c = text; *c; ++c) {
        // At most nine digits, leading zeros included, keep value at or below 999999999, which
        // fits a 32-bit long.
        if (*c < '0' || *c > '9' || ++digits > 9) return false;
        value = value * 10 + (*c - '0');
    }
    // An empty argument passes the loop without a digit and is refused here instead of counting as
    // time 0.
    if (digits == 0) return false;
    *out = static_cast<float>(value);
    return true;
}

// Appends in argument order and stops at the first bad one. Times before it are then already in
// the vector, so a caller must not use it after false.
bool inspectParseTimes(const char* command, int argc, char** argv, int first, std::vector<float>* times) {
    if (first >= argc) {
        std::fprintf(stderr, "isoline-inspect: %s needs at least one time\n", command);
        return false;
    }
    for (int i = first; i < argc; i++) {
        float t;
        // Tested before parsing so that "-5" gets the message about times before 0 and not the one
        // about whole hundredths.
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "isoline-inspect: %s: '%s' is before 0 or an option; times start at 0\n", command,
                         argv[i]);
            return false;
        }
        if (!inspectParseHundredths(argv[i], &t)) {
            // A dot suggests that seconds were typed, as in "95.5", and adds the hint to give
            // hundredths.
            const char* dot = std::strchr(argv[i], '.');
            std::fprintf(stderr,
                         "isoline-inspect: %s: '%s' is not a time in whole hundredths of a second (clock units: "
                         "9550 is 95.5 s)%s\n",
                         command, argv[i], dot ? "; give hundredths, not seconds" : "");
            return false;
        }
        times->push_back(t);
    }
    return true;
}

// Reads all arguments before touching the disk, so a usage error creates nothing, and --overwrite
// may stand before or after the folder. *folder points into argv and is not a copy.
int inspectTakeFolder(const char* command, int argc, char** argv, const char** folder) {
    *folder = nullptr;
    bool overwrite = false;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--overwrite") == 0) {
            overwrite = true;
        } else if (argv[i][0] == '-') {
            // Never a folder: a mistyped option would otherwise become one, full of dumps.
            std::fprintf(stderr,
                         "isoline-inspect: %s: unknown option '%s'\nusage: isoline-inspect %s DIR [--overwrite]\n",
                         command, argv[i], command);
            return inspectUsageError;
        } else if (*folder) {
            std::fprintf(stderr, "isoline-inspect: %s takes one folder\nusage: isoline-inspect %s DIR [--overwrite]\n",
                         command, command);
            return inspectUsageError;
        } else {
            *folder = argv[i];
        }
    }
    if (!*folder) {
        std::fprintf(stderr,
                     "isoline-inspect: %s needs one argument, the output folder\nusage: isoline-inspect %s DIR "
                     "[--overwrite]\n",
                     command, command);
        return inspectUsageError;
    }
    if (!inspectMakeFolder(*folder)) return inspectCannotWrite;
    // Asked after the folder is made, so one just created is empty and passes. With --overwrite
    // nothing is deleted: files of other names stay beside the new dumps.
    if (!overwrite && platformFolderHasEntries(*folder)) {
        std::fprintf(stderr,
                     "isoline-inspect: %s holds files already; dumps of two runs would mix there. Name an empty or "
                     "new folder, or give --overwrite\n",
                     *folder);
        return inspectCannotWrite;
    }
    return 0;
}

bool inspectMakeFolder(const char* path) {
    // Only the last folder is made: a mistyped parent is reported, never built.
    if (!platformMakeFolder(path)) {
        std::fprintf(stderr, "isoline-inspect: cannot create the folder %s: %s\n", path, std::strerror(errno));
        return false;
    }
    return true;
}

// Prints the failure itself, so callers only have to return inspectCannotWrite.
bool inspectWriteFile(const char* folder, const char* name, const void* bytes, unsigned long size) {
    std::string reason;
    if (platformWriteWholeOutput(std::string(folder) + "/" + name, bytes, size, &reason)) return true;
    std::fprintf(stderr, "isoline-inspect: %s\n", reason.c_str());
    return false;
}

int inspectFinishOutput() {
    std::string reason;
    if (platformFinishStandardOutput(&reason)) return 0;
    std::fprintf(stderr, "isoline-inspect: %s\n", reason.c_str());
    return inspectCannotWrite;
}

int main(int argc, char** argv) {
    platformBinaryStandardOutput();  // the same dump bytes on every system
    if (argc < 2) {
        usage(stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        usage(stdout);
        return inspectFinishOutput();
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("isoline-inspect %s\n", ISOLINE_VERSION);
        return inspectFinishOutput();
    }
    for (const Command& c : commands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        // The command sees only its own arguments: for "objects 3 950" argc is 2 and argv[0] is
        // "3".
        const int status = c.run(argc - 2, argv + 2);
        // A command's help goes to standard output as its dumps do, and is checked alike.
        return status == 0 ? inspectFinishOutput() : status;
    }
    // Reached only when no table row has the name, since a match returns from inside the loop.
    std::fprintf(stderr, "isoline-inspect: unknown command '%s'\n", argv[1]);
    usage(stderr);
    return 1;
}
