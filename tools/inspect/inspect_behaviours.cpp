// Behaviour dumps: the field object's rebuild of store mesh 36, and the fields of
// every object of a scene after its behaviours ran once, both from the fresh
// start-up state in a headless GL context (behaviours issue GL calls).
#include "tools/inspect/inspect_commands.h"

#include "behaviours/catalogue.h"
#include "behaviours/field_objects.h"
#include "geometry/mesh_store.h"
#include "platform/headless/headless.h"
#include "script/production_script.h"
#include "script/startup_table.h"
#include "timeline/scenes.h"
#include "timeline/views.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int fieldObjectMesh = 36;  // the store mesh the script gives AnimatedIsosurface

// Takes the whole argument as one decimal number within low..high, both ends included; *out is
// written only on success. strtol stops at the first character it cannot use, so end must have
// moved and must stand at the terminator: both "" and "3x" fail.
bool parseInteger(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // The range is tested on the long, before the cast, so a number too wide for int is refused
    // and not wrapped into range.
    if (end == text || *end != '\0' || errno == ERANGE || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

// Opens the context before the build, since the build issues GL calls unless its options switch
// them off, as the mesh dump does. On false the message is already printed and the commands return
// inspectCannotDraw.
bool startContent() {
    if (!headlessOpenGl()) {
        std::fprintf(stderr, "isoline-inspect: no headless GL context\n");
        return false;
    }
    buildContent(ContentOptions{});
    return true;
}

}  // namespace

int inspectFieldObject(int argc, char** argv) {
    if (inspectWantsHelp(argc, argv)) {
        std::printf(
            "usage: isoline-inspect fieldobject ROW T1 [T2 ...]\n\n"
            "For each scene time T (clock units), from the fresh start-up state each time,\n"
            "runs AnimatedIsosurface with field-object row ROW (0..4) on store mesh %d and\n"
            "prints\n"
            "  t=T row=R mesh=%d indexCount=I alpha=A\n"
            "(I the rebuilt mesh's index count, 0 when the surface outgrew the mesh; A the\n"
            "alpha written to the vertices). T is printed with %%.9g.\n",
            fieldObjectMesh, fieldObjectMesh);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "isoline-inspect: fieldobject needs a row and at least one scene time\n");
        return 1;
    }
    int row;
    if (!parseInteger(argv[0], 0, fieldObjectDescriptorCount - 1, &row)) {
        std::fprintf(stderr, "isoline-inspect: fieldobject: row '%s' is not one of 0..%d\n", argv[0],
                     fieldObjectDescriptorCount - 1);
        return 1;
    }
    std::vector<float> times;
    if (!inspectParseTimes("fieldobject", argc, argv, 1, &times)) return 1;
    for (const float t : times) {
        // Built again for each time, so no line depends on the times before it: asking for T1 T2
        // prints what two separate runs would.
        if (!startContent()) return inspectCannotDraw;
        // The braces zero every field without an initializer of its own; only the behaviour and
        // the mesh are then set, as no scene supplies this object.
        SceneObject object{};
        object.behaviour = AnimatedIsosurface;
        object.mesh = fieldObjectMesh;
        AnimatedIsosurface(&object, static_cast<uint32_t>(row), t);
        const Mesh& mesh = storeMesh(fieldObjectMesh);
        // The alpha is read from the mesh's first vertex slot only, which stands for the whole
        // mesh.
        std::printf("t=%.9g row=%d mesh=%d indexCount=%d alpha=%d\n", t, row, fieldObjectMesh, mesh.indexCount,
                    meshVertices(fieldObjectMesh)->colour[3]);
    }
    return inspectFinishOutput();
}

int inspectObjects(int argc, char** argv) {
    if (inspectWantsHelp(argc, argv)) {
        std::printf(
            "usage: isoline-inspect objects SCENE T\n\n"
            "From the fresh start-up state, runs the behaviour of every object of scene\n"
            "SCENE (0..14) once at scene time T (clock units), as the scene draw would but\n"
            "drawing nothing itself, with the zoom of the scene's camera at T, and prints one\n"
            "line per object:\n"
            "  object k group g mesh m colour r g b a position x y z rotation a b c scale x y z\n"
            "(k the object's number in the scene, g its group's; floats with %%.9g).\n"
            "Scene 0 is the one 'timeline' shows for a track that draws nothing: it has no\n"
            "objects, so nothing is printed.\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "isoline-inspect: objects needs a scene number and one scene time\n");
        return 1;
    }
    int scene;
    // The upper bound is sceneCount itself, not one less: 0 means no scene, and scene n is row n -
    // 1 of sceneTable.
    if (!parseInteger(argv[0], 0, sceneCount, &scene)) {
        std::fprintf(stderr, "isoline-inspect: objects: scene '%s' is not one of 0..%d\n", argv[0], sceneCount);
        return 1;
    }
    std::vector<float> times;
    // With argc exactly 2 and parsing from argument 1, success leaves exactly one entry, so
    // times[0] exists.
    if (!inspectParseTimes("objects", argc, argv, 1, &times)) return 1;
    const float t = times[0];
    // Answered before startContent(), so scene 0 succeeds even where no GL context can be had.
    if (scene == 0) return inspectFinishOutput();  // nothing drawn, no objects
    if (!startContent()) return inspectCannotDraw;
    // The anchoring behaviours read viewZoom, which the view set-up takes from the camera.
    updateCamera(scene, t);
    const View& view = sceneView(scene);
    setProjection(&view, view.nearDistance, view.farDistance, view.rig.camZoom);
    const SceneInstances& instances = sceneObjects(scene);
    // Objects are stored in one run, group after group, so the group number is found by counting
    // down. With groups of 2, 0 and 3 objects, objects 0 and 1 get group 0, the inner loop steps
    // over the empty group, and objects 2 to 4 get group 2. This relies on the group counts adding
    // up to at least instances.count; otherwise the inner loop would run past the last group.
    int group = 0, leftInGroup = sceneTable[scene - 1]->groups[0].count;
    for (int k = 0; k < instances.count; k++) {
        while (leftInGroup == 0) leftInGroup = sceneTable[scene - 1]->groups[++group].count;
        leftInGroup--;
        // A reference, not a copy: the line printed below must show what the behaviour left in the
        // object.
        SceneObject& object = instances.objects[k];
        runSceneObject(object, view, t, ObjectPass::BehaviourOnly, SceneDrawContext{});
        const uint8_t* c = object.colour;
        std::printf(
            "object %d group %d mesh %d colour %d %d %d %d position %.9g %.9g %.9g rotation %.9g %.9g %.9g "
            "scale %.9g %.9g %.9g\n",
            k, group, object.mesh, c[0], c[1], c[2], c[3], object.position[0], object.position[1], object.position[2],
            object.rotation[0], object.rotation[1], object.rotation[2], object.scale[0], object.scale[1],
            object.scale[2]);
    }
    return inspectFinishOutput();
}
