// Scene instances and the scene draw. Render flags are read before the behaviour
// runs (a behaviour that changes them takes effect from the next draw); mesh,
// colour and pose are read after it, so its changes show in the same draw.
#include "timeline/scenes.h"

#include "geometry/mesh_store.h"
#include "platform/check.h"
#include "platform/platform.h"
#include "render/render.h"
#include "timeline/capture.h"
#include "timeline/draw_culling.h"
#include "timeline/model_view.h"
#include "timeline/script.h"
#include "timeline/state.h"
#include "timeline/views.h"

#include <cstring>

void instantiateScenes(const Script& script) {
    size_t bytes = sceneCount * sizeof(SceneInstances);
    for (int n = 0; n < sceneCount; n++) {
        for (const ObjectGroup* group = script.scenes[n]->groups; group->count; group++)
            bytes += group->count * sizeof(SceneObject);
    }
    // One zeroed block: the scene records, then every scene's objects in script order.
    timelineState.sceneInstances = static_cast<SceneInstances*>(platformAllocate(bytes));
    timelineState.sceneInstanceBytes = bytes;
    resetSceneInstances(script);
}

void resetSceneInstances(const Script& script) {
    std::memset(static_cast<void*>(timelineState.sceneInstances), 0, timelineState.sceneInstanceBytes);
    SceneObject* next = reinterpret_cast<SceneObject*>(timelineState.sceneInstances + sceneCount);
    for (int n = 0; n < sceneCount; n++) {
        timelineState.sceneInstances[n].objects = next;
        for (const ObjectGroup* group = script.scenes[n]->groups; group->count; group++) {
            const double step = group->count > 1 ? 1.0 / (group->count - 1) : 0.0;
            double phase = 0.0;  // summed in double so that the last object lands on exactly 1.0
            for (int k = 0; k < group->count; k++, next++) {
                if (k > 0) phase += step;
                next->behaviour = group->behaviour;
                next->mesh = group->mesh;
                next->flags = group->flags;
                next->indexInGroup = static_cast<uint16_t>(k);
                next->phase = static_cast<float>(phase);
                for (uint8_t& c : next->colour) c = 255;
                for (float& s : next->scale) s = 1.0f;
            }
        }
        timelineState.sceneInstances[n].count = static_cast<int32_t>(next - timelineState.sceneInstances[n].objects);
    }
}

SceneInstances& sceneObjects(int n) {
    ISOLINE_ASSERT(n >= 1 && n <= sceneCount, "scenes are numbered 1..sceneCount");
    return timelineState.sceneInstances[n - 1];
}

bool drawingOutgoingScene() { return timelineState.behaviourInOutgoingScene; }

// A draw that cannot touch the visible area is left out, with the state it would
// leave applied (a mesh's display list is its drawMesh: material passes and draws).
// An opaque black backdrop over the whole area becomes a clear (draw_culling.h).
void drawObjectMesh(uint16_t flags, uint16_t mesh, const SceneObject* object) {
    if (!(flags & (DrawList | DrawArrays))) return;
    if (object && object->mesh == mesh && coversViewOpaqueBlack(*object)) {
        clearInPlaceOfBackdrop(*object);
        return;
    }
    if (meshOutsideView(flags, mesh)) {
        applyMeshMaterials(mesh);
        return;
    }
    if (mayReachBehindBackdrop(flags, mesh)) settleBackdropDepth();
    if (flags & DrawList) {
        renderDrawStaticMesh(storeMesh(mesh).staticMesh);
    } else {
        drawMesh(mesh);
    }
}

namespace {

// From the view's set-up on, the model-view changes of a scene draw go through
// model_view.h. The scissor test changes within it only where a capture opens and
// closes (captureDraw keeps the copy), and texturing is on from start-up.
void trustTrackedMatrices() {
    TrackedMatrices& tracked = timelineState.tracked;
    tracked.trusted = true;
    tracked.scissorTest = renderIsEnabled(RenderSwitch::ScissorTest);
    tracked.texturing = renderIsEnabled(RenderSwitch::Texturing);
}

}  // namespace

void observeSceneDraws(SceneDrawObserver observer) { timelineState.sceneDrawObserver = observer; }

void drawScene(int n, float sceneTime, const SceneDrawContext& context) {
    ISOLINE_ASSERT(n >= 1 && n <= sceneCount, "scenes are numbered 1..sceneCount");
    const SceneDrawObserver observe = timelineState.sceneDrawObserver;
    const SceneInstances& scene = timelineState.sceneInstances[n - 1];
    if (observe) observe(n, -1);
    if (setupView(n)) {
        trustTrackedMatrices();
        const View& view = timelineState.views[n];
        SceneDrawContext objectContext = context;
        for (int k = 0; k < scene.count; k++) {
            if (observe) observe(n, k);
            // The frame ends with the last object of the frame's last scene.
            objectContext.lastOfFrame = context.lastOfFrame && k == scene.count - 1;
            runSceneObject(scene.objects[k], view, sceneTime, ObjectPass::Draw, objectContext);
        }
    }
    timelineState.tracked.trusted = false;
    if (observe) observe(n, scene.count);
}

namespace {

// A behaviour call, with drawingOutgoingScene answering from context for its length.
void runBehaviour(SceneObject& object, float sceneTime, const SceneDrawContext& context) {
    timelineState.behaviourInOutgoingScene = context.outgoingScene;
    object.behaviour(&object, object.flags >> 8, sceneTime);
    timelineState.behaviourInOutgoingScene = false;
}

}  // namespace

void stepScene(int n, float sceneTime, bool (*keepsState)(Behaviour routine), const SceneDrawContext& context) {
    ISOLINE_ASSERT(n >= 1 && n <= sceneCount, "scenes are numbered 1..sceneCount");
    if (!placeAndCheckView(n)) return;
    const SceneInstances& scene = timelineState.sceneInstances[n - 1];
    for (int k = 0; k < scene.count; k++) {
        SceneObject& object = scene.objects[k];
        if (object.behaviour && keepsState(object.behaviour)) runBehaviour(object, sceneTime, context);
    }
}

namespace {

// Drawn from the arrays with the vertex colours off, every fragment of an object
// whose alpha is 0 has alpha 0 (the texture environment multiplies), and each blend
// mode of the materials then keeps the destination colour exactly: (SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA), (SRC_ALPHA, ONE) and (ZERO, ONE_MINUS_SRC_ALPHA). Such a
// draw may still write depth, so it is left out only when it writes none, or when
// it is the frame's last draw (nothing reads that depth before the next clear).
bool changesNoPixel(const SceneObject& object, bool lastOfFrame) {
    const uint16_t flags = object.flags;
    if (object.colour[3] != 0 || (flags & (DrawList | Capture)) || !(flags & DrawArrays) || !(flags & NoVertexColours))
        return false;
    return lastOfFrame || !meshWritesDepth(object.mesh);
}

}  // namespace

void runSceneObject(SceneObject& object, const View& view, float sceneTime, ObjectPass pass,
                    const SceneDrawContext& context) {
    renderSelectMatrix(RenderMatrix::Texture);
    renderLoadIdentity();
    renderSelectMatrix(RenderMatrix::ModelView);
    modelViewPush();
    const uint16_t flags = object.flags;
    if (flags & NoVertexColours) {
        renderVertexColours(false);
    } else {
        renderVertexColours(true);
    }
    // A behaviour that draws by itself (its group has no draw flag) is not tested
    // against an owed backdrop depth: the script says whether it draws depth-tested.
    if (object.behaviour && !(flags & (DrawList | DrawArrays)) && pass == ObjectPass::Draw &&
        (!context.ownDraws || ownDrawsTestDepth(context.ownDraws(object.behaviour))))
        settleBackdropDepth();
    if (object.behaviour) runBehaviour(object, sceneTime, context);
    if (pass == ObjectPass::BehaviourOnly) {
        modelViewPop();
        return;
    }
    float turn0 = object.rotation[0], turn1 = object.rotation[1];
    if (flags & FaceCamera) {
        turn0 += view.rig.camYaw;
        turn1 += view.rig.camPitch;
    }
    renderColourBytes(object.colour[0], object.colour[1], object.colour[2], object.colour[3]);
    modelViewTranslate(object.position[0], object.position[1], object.position[2]);
    modelViewRotate(turn0, 0.0f, -1.0f, 0.0f);
    modelViewRotate(turn1, -1.0f, 0.0f, 0.0f);
    modelViewRotate(object.rotation[2], 0.0f, 0.0f, 1.0f);
    modelViewScale(object.scale[0], object.scale[1], object.scale[2]);
    if (flags & Capture) {
        captureDraw(flags, object.mesh, &object);
    } else if (changesNoPixel(object, context.lastOfFrame)) {
        applyMeshMaterials(object.mesh);  // the state the draw would leave, which later draws may rely on
    } else {
        drawObjectMesh(flags, object.mesh, &object);
    }
    modelViewPop();
}
