// Geometry dumps: the cube case table and the mesh build.
#include "tools/inspect/inspect_commands.h"

#include "assets/embedded.h"
#include "geometry/case_tables.h"
#include "geometry/lookup_tables.h"
#include "geometry/mesh_generators.h"
#include "geometry/mesh_store.h"
#include "script/startup_table.h"
#include "textures/material.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The start-up mesh build in its order, without GL: no client arrays, no lists.
void buildAllMeshes() {
    // This command opens no GL context, so the flag has to be off before any build step runs.
    ContentOptions withoutGl;
    withoutGl.gl = false;
    buildContentSteps(ContentStep::LookupTables, ContentStep::MeshBuild, withoutGl);
}

}  // namespace

int inspectCases(int argc, char** argv) {
    if (inspectWantsHelp(argc, argv)) {
        std::printf(
            "usage: isoline-inspect cases\n\n"
            "Prints the 256 cube configurations derived from the face rules, one line each:\n"
            "'c: count e e e ...', the configuration (bit n = corner n inside), its triangle\n"
            "count, then three cube edge numbers per triangle in the derived order.\n");
        return 0;
    }
    if (argc != 0) {
        std::fprintf(stderr, "isoline-inspect: cases takes no arguments\n");
        return 1;
    }
    // The table is filled here; cubeCase() is read only after this call.
    deriveCubeCases();
    std::string text;
    for (int c = 0; c < 256; c++) {
        // A row starts with its triangle count, and three edge numbers per triangle follow: a
        // count of 2 means row[1] to row[6] are printed, and a count of 0 leaves just "c: 0".
        const uint8_t* row = cubeCase(c);
        text += std::to_string(c) + ": " + std::to_string(row[0]);
        for (int k = 0; k < 3 * row[0]; k++) text += " " + std::to_string(row[1 + k]);
        text += "\n";
    }
    // The result is not tested here, since inspectFinishOutput() reports a failed write and gives
    // the exit status.
    std::fputs(text.c_str(), stdout);
    return inspectFinishOutput();
}

int inspectMeshes(int argc, char** argv) {
    if (inspectWantsHelp(argc, argv)) {
        std::printf(
            "usage: isoline-inspect meshes DIR [--overwrite]\n\n"
            "Runs the whole start-up mesh build (both passes, no display lists) and writes\n"
            "  DIR/meshes.txt    one line per store number:\n"
            "                    'N first=F slots=C indices=I capacity=K material=M'\n"
            "                    (M the texture slot, -1 for none)\n"
            "  DIR/mesh-NNN.vtx  the mesh's vertex slots, 36-byte records, little-endian:\n"
            "                    u v, normal xyz, position xyz (floats), colour RGBA (bytes)\n"
            "  DIR/mesh-NNN.idx  its indexCount indices, unsigned 32-bit little-endian\n"
            "DIR is created if missing (never its parents); one that holds anything is\n"
            "refused unless --overwrite is given.\n");
        return 0;
    }
    const char* folder = nullptr;
    // Taken before the build, so a bad folder is reported without waiting for the meshes.
    if (int status = inspectTakeFolder("meshes", argc, argv, &folder)) return status;
    buildAllMeshes();

    std::string summary;
    char name[32];
    for (int n = 0; n < storeMeshCount(); n++) {
        const Mesh& mesh = storeMesh(n);
        // The pointer's distance from slot 0 is the slot number, so a material must point into the
        // slot array: one pointing at the third slot gives 2.
        const int material = mesh.material ? static_cast<int>(mesh.material - &textureSlot(0)) : -1;
        char line[128];
        // Six ints of at most 11 characters and 44 characters of fixed text make 110 at most, so
        // the line fits its buffer uncut.
        std::snprintf(line, sizeof line, "%d first=%d slots=%d indices=%d capacity=%d material=%d\n", n,
                      mesh.firstVertex, mesh.vertexCount, mesh.indexCount, mesh.indexCapacity, material);
        summary += line;
        std::snprintf(name, sizeof name, "mesh-%03d.vtx", n);
        // Every vertex slot goes out exactly as it lies in memory, so a change to Vertex changes
        // the file format: at 36 bytes a record, 100 slots make 3600 bytes.
        if (!inspectWriteFile(folder, name, meshVertices(n),
                              static_cast<unsigned long>(mesh.vertexCount) * sizeof(Vertex)))
            return inspectCannotWrite;
        std::snprintf(name, sizeof name, "mesh-%03d.idx", n);
        // Only the indexCount indices in use are written, not the full capacity, at 4 bytes each.
        if (!inspectWriteFile(folder, name, mesh.indices, static_cast<unsigned long>(mesh.indexCount) * 4))
            return inspectCannotWrite;
    }
    // Written last, so in a new folder its presence shows that the mesh files it lists were
    // written before it.
    if (!inspectWriteFile(folder, "meshes.txt", summary.data(), summary.size())) return inspectCannotWrite;
    return 0;
}
