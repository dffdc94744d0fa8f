// isoline-inspect: dumps the production's internals for debugging and comparison.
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

struct Command {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(int argc, char** argv);
};

const Command commands[] = {
    {"channels", "DIR", "write DIR/channel-NN.raw, the bytes of procedural channels 00..30", inspectChannels},
    {"textures", "DIR", "write DIR/slot-NN.rgba, the texels of texture slots 00..41 before upload",
     inspectTextures},
    {"cases", "", "print the 256 cube configurations: 'c: count edges...'", inspectCases},
    {"meshes", "DIR", "write DIR/meshes.txt and DIR/mesh-NNN.vtx/.idx for the whole mesh build", inspectMeshes},
    {"timeline", "T...", "print each track's entry and scene time, and each drawn scene's camera and view",
     inspectTimeline},
    {"fieldobject", "ROW T...", "print the field object's rebuild of mesh 36 (index count, alpha) at scene times",
     inspectFieldObject},
    {"objects", "SCENE T", "print every object of a scene after its behaviour ran once at scene time T",
     inspectObjects},
    {"pages", "T...", "print every glyph's pose, drawn flag and glow on the text pages at scene times T",
     inspectPages},
};

void usage(FILE* out) {
    std::fprintf(out, "usage: isoline-inspect COMMAND [ARGS]\n\ncommands:\n");
    for (const Command& c : commands) std::fprintf(out, "  %-11s %-8s %s\n", c.name, c.arguments, c.summary);
    std::fprintf(out, "\n  --help         show this help\n");
}

}  // namespace

bool inspectWantsHelp(int argc, char** argv) {
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    }
    return false;
}

bool inspectParseFloat(const char* text, float* out) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
    *out = static_cast<float>(value);
    return std::isfinite(*out);  // beyond the float range is no time either
}

bool inspectParseTimes(const char* command, int argc, char** argv, int first, std::vector<float>* times) {
    if (first >= argc) {
        std::fprintf(stderr, "isoline-inspect: %s needs at least one time\n", command);
        return false;
    }
    for (int i = first; i < argc; i++) {
        float t;
        if (!inspectParseFloat(argv[i], &t)) {
            std::fprintf(stderr, "isoline-inspect: %s: '%s' is not a time in hundredths of a second\n", command,
                         argv[i]);
            return false;
        }
        times->push_back(t);
    }
    return true;
}

bool inspectMakeFolder(const char* path) {
    std::string partial;
    for (const char* p = path; *p; p++) {
        partial += *p;
        if ((*p == '/' && partial.size() > 1) || p[1] == '\0') {
            if (!platformMakeFolder(partial)) {
                std::fprintf(stderr, "isoline-inspect: cannot create %s: %s\n", partial.c_str(), std::strerror(errno));
                return false;
            }
        }
    }
    if (!platformIsFolder(path)) {
        std::fprintf(stderr, "isoline-inspect: %s is not a folder\n", path);
        return false;
    }
    return true;
}

bool inspectWriteFile(const char* folder, const char* name, const void* bytes, unsigned long size) {
    std::string path = std::string(folder) + "/" + name;
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    bool ok = file && std::fwrite(bytes, 1, size, file) == size;
    if (file) ok = std::fclose(file) == 0 && ok;
    if (ok) ok = platformReplaceFile(temporary, path);
    if (!ok) {
        std::fprintf(stderr, "isoline-inspect: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
    }
    return ok;
}

int main(int argc, char** argv) {
    platformBinaryStandardOutput();  // the same dump bytes on every system
    if (argc < 2) {
        usage(stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        usage(stdout);
        return 0;
    }
    for (const Command& c : commands) {
        if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "isoline-inspect: unknown command '%s'\n", argv[1]);
    usage(stderr);
    return 1;
}
