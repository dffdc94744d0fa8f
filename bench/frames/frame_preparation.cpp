/*
 * Rebuilds the meshes of field objects on a worker thread ahead of the draw that needs them.
 * prepareFrame fills one static list and starts the worker on it, finishPreparedFrame joins the
 * worker, and the draw then looks its object up in the list through takePreparedFieldObject. The
 * main thread changes the list only while no worker runs, which is why it has no lock.
 */
#include "bench/frames/frame_preparation.h"

#include "behaviours/catalogue.h"
#include "behaviours/field_objects.h"
#include "platform/thread.h"
#include "timeline/scenes.h"
#include "timeline/script.h"
#include "timeline/tracks.h"

#include <cstring>

namespace {

// A field object's rebuild started ahead.
struct PreparedRebuild {
    SceneObject* object;  // null once taken
    int row;
    float sceneTime;
};
// Field objects beyond the fourth get no entry; their own draw rebuilds them.
constexpr int maxPreparedRebuilds = 4;
// The main thread's; the worker reads its rebuilds while it runs.
struct PreparedFrame {
    PreparedRebuild rebuilds[maxPreparedRebuilds];
    int count;
    PlatformWorker* worker;  // running the rebuilds, or null
};
PreparedFrame prepared;

void runPreparedRebuilds(void*) {
    for (int k = 0; k < prepared.count; k++) {
        const PreparedRebuild& job = prepared.rebuilds[k];
        rebuildFieldObject(job.object, job.row, job.sceneTime);
    }
}

bool isFieldObject(Behaviour routine) { return routine == AnimatedIsosurface || routine == PreparedIsosurface; }

}  // namespace

void takeOverFieldObjects() {
    for (int n = 1; n <= sceneCount; n++) {
        SceneInstances& scene = sceneObjects(n);
        for (int k = 0; k < scene.count; k++) {
            if (scene.objects[k].behaviour == AnimatedIsosurface) scene.objects[k].behaviour = PreparedIsosurface;
        }
    }
}

// The order of the tests matters: an outgoing scene skips the lookup, so it uses up no entry.
void PreparedIsosurface(SceneObject* object, uint32_t argument, float t) {
    if (!drawingOutgoingScene() && argument < fieldObjectDescriptorCount &&
        takePreparedFieldObject(object, static_cast<int>(argument), t))
        return;
    AnimatedIsosurface(object, argument, t);
}

void prepareFrame(const Script& script, float t) {
    // An earlier worker may still be reading the list, so it has to end before the count is reset.
    finishPreparedFrame();
    prepared.count = 0;
    for (int k = 0; k < script.trackCount; k++) {
        const TrackPlan plan = planTrack(script.tracks[k], *script.transitionCurve, t);
        if (plan.drawCount != 1 || plan.draws[0].outgoing) continue;
        const SceneInstances& scene = sceneObjects(plan.draws[0].scene);
        for (int j = 0; j < scene.count; j++) {
            SceneObject& object = scene.objects[j];
            // The row sits above the low eight bits: flags 0x0302 give row 3. The entry is taken
            // only if the draw passes the same number as its argument.
            const uint32_t row = object.flags >> 8;
            if (!isFieldObject(object.behaviour) || row >= fieldObjectDescriptorCount) continue;
            if (prepared.count == maxPreparedRebuilds) break;
            prepared.rebuilds[prepared.count++] =
                PreparedRebuild{&object, static_cast<int>(row), plan.draws[0].sceneTime};
        }
    }
    if (prepared.count > 0) prepared.worker = platformStartWorker(runPreparedRebuilds, nullptr);
}

void finishPreparedFrame() {
    if (!prepared.worker) return;
    platformFinishWorker(prepared.worker);
    prepared.worker = nullptr;
}

bool takePreparedFieldObject(const SceneObject* object, int row, float t) {
    finishPreparedFrame();  // taken or not, the worker must be done with the meshes
    for (int k = 0; k < prepared.count; k++) {
        PreparedRebuild& job = prepared.rebuilds[k];
        // The times are compared bit for bit, so the caller must prepare with exactly the float
        // the draw will compute.
        if (job.object != object || job.row != row || std::memcmp(&job.sceneTime, &t, sizeof t) != 0) continue;
        job.object = nullptr;  // taken
        return true;
    }
    return false;
}
