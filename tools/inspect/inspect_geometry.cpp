// Geometry dumps: the cube case table and the mesh build.
#include "tools/inspect/inspect_commands.h"

#include <cstdio>

int inspectCases(int, char**) {
    std::fprintf(stderr, "isoline-inspect: cases is not available yet\n");
    return 1;
}

int inspectMeshes(int, char**) {
    std::fprintf(stderr, "isoline-inspect: meshes is not available yet\n");
    return 1;
}
