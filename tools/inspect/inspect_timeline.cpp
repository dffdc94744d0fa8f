// Timeline dump: for given production times, what each track draws and how each
// drawn scene's view is set up, computed without a window.
#include "tools/inspect/inspect_commands.h"

#include "script/production_script.h"
#include "timeline/scenes.h"
#include "timeline/tracks.h"
#include "timeline/views.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The size of the imagined window, used for the scissor box. The help text states the same numbers
// by hand, so both must change together.
constexpr int dumpWidth = 640, dumpHeight = 480;

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: isoline-inspect timeline T1 [T2 ...]\n\n"
                 "For each production time T (clock units, hundredths of a second) in a 640 x 480\n"
                 "window, prints\n"
                 "  t=T\n"
                 "  track k entry i scene s time u      for tracks 0..3: the current entry's index,\n"
                 "                                       its scene (0: nothing drawn, the scene with no\n"
                 "                                       objects) and its scene time\n"
                 "then for each scene the tracks draw, in drawing order,\n"
                 "  scene n rig camX=.. camY=.. camZ=.. camYaw=.. camPitch=.. camRoll=.. camZoom=..\n"
                 "  scene n scissor x y w h frustum l r b t near far\n"
                 "(the rig after its camera curve is evaluated; the scissor box in GL window pixels\n"
                 "and the glFrustum values the view set-up gives; 'scene n hidden' when nothing\n"
                 "would be drawn). Floats are printed with %%.9g. Times run in the order given,\n"
                 "each from the state the previous one left (as frames do).\n");
}

// Repeats the set-up of one scene draw in order: placement, camera, view, then scissor box and
// frustum. It works on the scene's shared view, so what it writes there is still present at the
// next draw or time.
void dumpScene(const SceneDraw& draw) {
    CameraRig& rig = sceneView(draw.scene).rig;
    // The placement belongs to the draw and not to the scene, so it is copied in each time; a
    // scene drawn twice would otherwise keep the earlier one.
    rig.placeOffsetX = draw.placement.offsetX;
    rig.placeOffsetY = draw.placement.offsetY;
    rig.placeDistance = draw.placement.distance;
    updateCamera(draw.scene, draw.sceneTime);
    std::printf("  scene %d rig camX=%.9g camY=%.9g camZ=%.9g camYaw=%.9g camPitch=%.9g camRoll=%.9g camZoom=%.9g\n",
                draw.scene, rig.camX, rig.camY, rig.camZ, rig.camYaw, rig.camPitch, rig.camRoll, rig.camZoom);
    View* view = &sceneView(draw.scene);
    placeSceneView(view);
    ScissorBox box;
    // A scene is hidden if its view is not visible or if scissorBox returns false. The box is read
    // only after scissorBox has returned true.
    if (!view->visible || !scissorBox(view->clipRect, dumpWidth, dumpHeight, &box)) {
        std::printf("  scene %d hidden\n", draw.scene);
        return;
    }
    // The frustum comes from frameRect and the scissor box from clipRect. The zoom is the one
    // updateCamera has just evaluated.
    const Frustum f = viewFrustum(view->frameRect, view->nearDistance, view->farDistance, rig.camZoom);
    std::printf("  scene %d scissor %d %d %d %d frustum %.9g %.9g %.9g %.9g %.9g %.9g\n", draw.scene, box.x, box.y,
                box.width, box.height, f.left, f.right, f.bottom, f.top, f.nearPlane, f.farPlane);
}

}  // namespace

int inspectTimeline(int argc, char** argv) {
    if (inspectWantsHelp(argc, argv)) {
        usage(stdout);
        return 0;
    }
    std::vector<float> times;
    if (!inspectParseTimes("timeline", argc, argv, 0, &times)) return 1;
    // Run once, before the loop and not per time, so the view state carries over. The lines for
    // 200 in "timeline 100 200" may therefore differ from those of "timeline 200".
    createViews(productionScript);
    for (size_t i = 0; i < times.size(); i++) {
        const float t = times[i];
        std::printf("t=%.9g\n", t);
        // All tracks are planned and printed before any scene is dumped. The plans are kept in an
        // array so that the second loop can go through their draws afterwards.
        TrackPlan plans[trackCount];
        for (int k = 0; k < trackCount; k++) {
            plans[k] = planTrack(tracks[k], transitionCurve, t);
            std::printf("  track %d entry %d scene %d time %.9g\n", k, plans[k].entry, plans[k].scene,
                        plans[k].sceneTime);
        }
        // Drawing order is track 0's draws first, then track 1's and so on. A track with a
        // drawCount of 0 adds no scene lines.
        for (const TrackPlan& plan : plans) {
            for (int d = 0; d < plan.drawCount; d++) dumpScene(plan.draws[d]);
        }
    }
    return inspectFinishOutput();
}
