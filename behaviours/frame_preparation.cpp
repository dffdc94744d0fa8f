/*
 * Builds a list of field object rebuilds for the coming frame, runs it on one worker and hands
 * each result to the matching draw. The list lives in behaviourState and is shared with the worker
 * without a lock, so each entry point joins the worker before touching it. A draw that finds no
 * match rebuilds its own mesh.
 */
#include "behaviours/frame_preparation.h"

#include "behaviours/catalogue.h"
#include "behaviours/field_objects.h"
#include "behaviours/state.h"
#include "platform/thread.h"
#include "timeline/script.h"

#include <cstring>

namespace {

void runPreparedRebuilds(void*) {
    PreparedFrame& prepared = behaviourState.preparedFrame;
    for (int k = 0; k < prepared.count; k++) {
        const PreparedRebuild& job = prepared.rebuilds[k];
        rebuildFieldObject(job.object, job.row, job.sceneTime);
    }
}

}  // namespace

void prepareFrame(const Script& script, float t) {
    // The old worker may still be reading the list, so it must end before count is reset.
    finishPreparedFrame();
    PreparedFrame& prepared = behaviourState.preparedFrame;
    prepared.count = 0;
    for (int k = 0; k < script.trackCount; k++) {
        const TrackPlan plan = planTrack(script.tracks[k], *script.transitionCurve, t);
        // Two draws mean a transition, none an idle track; neither is prepared.
        if (plan.drawCount != 1 || plan.draws[0].outgoing) continue;
        const SceneInstances& scene = sceneObjects(plan.draws[0].scene);
        for (int j = 0; j < scene.count; j++) {
            SceneObject& object = scene.objects[j];
            const uint32_t row = object.flags >> 8;
            if (object.behaviour != AnimatedIsosurface || row >= fieldObjectDescriptorCount) continue;
            // Leaves this scene only; objects beyond the limit are rebuilt when drawn.
            if (prepared.count == maxPreparedRebuilds) break;
            prepared.rebuilds[prepared.count++] =
                PreparedRebuild{&object, static_cast<int>(row), plan.draws[0].sceneTime};
        }
    }
    if (prepared.count > 0) prepared.worker = platformStartWorker(runPreparedRebuilds, nullptr);
}

void finishPreparedFrame() {
    PreparedFrame& prepared = behaviourState.preparedFrame;
    if (!prepared.worker) return;
    platformFinishWorker(prepared.worker);
    prepared.worker = nullptr;
}

bool takePreparedFieldObject(const SceneObject* object, int row, float t) {
    finishPreparedFrame();  // taken or not, the worker must be done with the meshes
    PreparedFrame& prepared = behaviourState.preparedFrame;
    for (int k = 0; k < prepared.count; k++) {
        PreparedRebuild& job = prepared.rebuilds[k];
        // Compares the time bit for bit: a slightly different t must rebuild, not reuse a stale
        // shape.
        if (job.object != object || job.row != row || std::memcmp(&job.sceneTime, &t, sizeof t) != 0) continue;
        // A second draw of the object then finds no match and rebuilds.
        job.object = nullptr;  // taken
        return true;
    }
    return false;
}
