// The production script: the 14 scene descriptors with their object groups in list
// order, the camera curves and the transition curve. The tracks are in
// track_table.cpp. Every descriptor names the root view as parent and reference.
#include "script/production_script.h"

#include "behaviours/catalogue.h"
#include "geometry/mesh_names.h"

namespace {

// ---- camera curves ----------------------------------------------------------------
// Times in script units; x, y, z and zoom in 1/256; yaw, pitch and roll in 180/256
// degrees. Keys in stored order: the search runs over them as they stand (curve 2's
// third key lies before its second in time).

// Curve 1 (scene 1).
constexpr CameraKey curve1Keys[] = {
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, 0, 200, -32, 0, 0, 0, 380},
    {250, 0, 0, -208, 0, -8, 0, 264},
    {275, 0, 0, -208, 0, -8, 0, 256},
    {350, 88, 64, -120, -24, 8, 0, 216},
    {450, 256, 136, -120, -24, 8, 0, 648},
    {451, 256, 136, -120, -24, 8, 0, 256},
    {452, -184, -72, -576, 104, -48, 0, 256},
    {453, 8, -216, -688, 72, -72, 0, 332},
    {513, -240, -112, -160, -8, -32, 16, 360},
};
constexpr CameraCurve curve1 = makeCameraCurve(curve1Keys);

// Curve 2 (scene 2).
constexpr CameraKey curve2Keys[] = {
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, 800, -700, -896, 0, 0, 0, 256},
    {400, 800, -700, -896, 0, 0, 0, 256},
    {350, 800, -700, -896, -32, 8, 0, 256},
    {450, 800, -700, -896, 0, 0, 0, 256},
};
constexpr CameraCurve curve2 = makeCameraCurve(curve2Keys);

// Curve 3 (scene 3).
constexpr CameraKey curve3Keys[] = {
    // clang-format off
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, 0, 0, -288, 0, 60, 0, 256},
    {45, 0, 512, -1024, 0, 60, 0, 512},
    {90, 0, 100, -512, 0, 0, 64, 256},
    {135, 0, 300, -288, 0, 64, 0, 320},
    {181, -128, 300, -288, 0, 64, 0, 320},
    {226, 128, 300, -288, 0, 64, 0, 320},
    {271, -128, 300, -288, 0, 64, 0, 320},
    {316, 128, 300, -288, 0, 64, 0, 320},
    {362, -128, 300, -288, 0, 64, 0, 320},
    {407, 128, 300, -288, 0, 64, 0, 320},
    {452, -128, 300, -288, 0, 64, 0, 320},
    {497, 128, 300, -288, 0, 64, 0, 320},
    {543, -128, 300, -288, 0, 64, 0, 320},
    {588, 128, 300, -288, 0, 64, 0, 320},
    {633, -128, 300, -288, 0, 64, 0, 320},
    {678, 128, 300, -288, 0, 64, 0, 320},
    {724, -128, 300, -288, 0, 64, 0, 320},
    {769, 128, 300, -288, 0, 64, 0, 320},
    {814, -128, 300, -288, 0, 64, 0, 320},
    {859, 128, 300, -288, 0, 64, 0, 320},
    {905, -128, 300, -288, 0, 64, 0, 320},
    {950, 128, 300, -288, 0, 64, 0, 320},
    {995, -128, 300, -288, 0, 64, 0, 320},
    {1040, 128, 300, -288, 0, 64, 0, 320},
    // clang-format on
};
constexpr CameraCurve curve3 = makeCameraCurve(curve3Keys);

// Curve 4 (scene 4).
constexpr CameraKey curve4Keys[] = {
    // clang-format off
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, -1000, -200, -1000, -60, 30, 0, 128},
    {281, -656, 16, -656, 0, 16, 0, 128},
    {381, -96, 232, -88, 64, 72, 0, 184},
    {461, 240, 352, 312, 328, 96, -16, 276},
    {541, 104, 304, -104, 448, 80, 0, 220},
    {583, -27, 119, -29, 572, 54, 0, 180},
    {631, -317, -212, 222, 671, -38, 0, 273},
    {781, -327, -223, 176, 648, -32, 0, 244},
    {961, -289, 223, 247, 661, 35, 0, 210},
    {1381, 240, 212, 104, 888, 32, 0, 248},
    {1681, 271, 245, -169, 926, 49, 0, 242},
    {1881, 79, 283, -169, 990, 105, 0, 92},
    {2181, 15, 301, 191, 1270, 73, 0, 208},
    // clang-format on
};
constexpr CameraCurve curve4 = makeCameraCurve(curve4Keys);

// Curve 5 (scene 5).
constexpr CameraKey curve5Keys[] = {
    // clang-format off
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, 64, -40, -560, 0, 80, 0, 84},
    {75, 0, 56, -408, 0, 0, 0, 192},
    {100, -384, 0, 0, 128, -40, 0, 192},
    {125, 0, 136, 368, 288, 16, 0, 192},
    {150, 280, 0, 0, 448, -8, 0, 132},
    {200, 0, 280, -320, 512, 56, 0, 256},
    {250, -136, 256, 128, 704, 72, 0, 132},
    {300, -280, 0, 128, 704, 0, 0, 132},
    {400, -136, -48, 352, 744, -8, 0, 256},
    {475, 424, 288, 216, 848, 48, 0, 356},
    {500, 40, 0, -352, 1016, -8, 0, 204},
    {550, -336, -208, -192, 1120, -48, -56, 344},
    {575, 32, 0, 600, 1280, 0, 0, 344},
    {600, 336, 112, 16, 1408, 32, 0, 172},
    {630, 112, 0, -560, 1536, 32, -136, 32},
    {750, 0, 0, -1872, 1536, 32, -296, 32},
    // clang-format on
};
constexpr CameraCurve curve5 = makeCameraCurve(curve5Keys);

// Curve 6 (scene 6).
constexpr CameraKey curve6Keys[] = {
    // clang-format off
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, -180, -200, -416, 16, -32, 0, 204},
    {102, 232, -28, -396, -48, -24, 0, 204},
    {202, 364, 0, -168, -56, 8, 0, 296},
    {234, 0, 0, -176, -7, -10, 0, 234},
    {250, -192, -52, -80, -120, -24, 0, 152},
    {375, 152, -64, -252, -80, -8, 0, 240},
    {439, 428, 88, 448, -192, 8, 0, 248},
    {500, 88, 208, 428, -296, 64, 0, 176},
    {600, -356, 112, 268, -384, 32, 0, 392},
    {700, -524, 28, -40, -408, 32, 0, 348},
    {800, -528, -32, 8, -392, -40, 0, 156},
    // clang-format on
};
constexpr CameraCurve curve6 = makeCameraCurve(curve6Keys);

// Curve 7 (scene 7).
constexpr CameraKey curve7Keys[] = {
    // clang-format off
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, -32, 24, -320, -128, 0, 0, 268},
    {37, -184, 56, -216, 40, 32, 0, 204},
    {50, 33, 184, -255, -9, 64, 0, 256},
    {63, 256, 0, -176, -96, -8, 0, 204},
    {100, 184, 128, 176, -216, 40, 40, 208},
    {125, -96, -32, 176, -304, -24, 0, 152},
    {150, -56, 256, 56, -344, 96, 0, 152},
    {175, -24, 16, 240, -264, 0, 0, 240},
    {200, 184, 104, 168, -168, 40, 0, 140},
    {225, 176, -56, 328, -200, -16, 0, 332},
    {250, 552, 80, 328, -176, -8, 0, 388},
    {300, 80, 856, 328, -176, 200, 0, 88},
    // clang-format on
};
constexpr CameraCurve curve7 = makeCameraCurve(curve7Keys);

// Curve 8 (scene 8).
constexpr CameraKey curve8Keys[] = {
    // clang-format off
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, -366, 300, -122, 112, 90, 0, 250},
    {250, 366, 200, -152, -112, 60, 0, 200},
    {500, -366, 300, -122, 112, 60, 0, 250},
    {750, -366, 320, 122, 120, 34, 0, 400},
    {1000, 366, 280, -122, -112, 50, 0, 200},
    // clang-format on
};
constexpr CameraCurve curve8 = makeCameraCurve(curve8Keys);

// Curve 9 (scene 9).
constexpr CameraKey curve9Keys[] = {
    // clang-format off
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, -1192, 528, -632, 80, 0, 0, 256},
    {100, -536, 544, 928, 192, 64, 0, 256},
    {195, -1160, 232, 920, 208, 0, 0, 192},
    {250, 264, 664, 64, 392, 104, 0, 228},
    {375, 664, 592, 64, 352, 80, 0, 252},
    // clang-format on
};
constexpr CameraCurve curve9 = makeCameraCurve(curve9Keys);

// Curve 10 (scenes 10, 11, 12 and 13).
constexpr CameraKey curve10Keys[] = {
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, 0, -128, -3000, 0, 0, 0, 512},
};
constexpr CameraCurve curve10 = makeCameraCurve(curve10Keys);

// Curve 14 (scene 14).
constexpr CameraKey curve14Keys[] = {
    // time, x, y, z, yaw, pitch, roll, zoom
    {0, 0, 0, -75, 0, 0, 0, 128},
};
constexpr CameraCurve curve14 = makeCameraCurve(curve14Keys);

// ---- object groups ------------------------------------------------------------------
// Each group expands into count objects; the high byte of the flags is the argument
// handed to the behaviour. An object without DrawList or DrawArrays draws no mesh.

// Scene 1, 0 objects: an empty group list.
constexpr ObjectGroup scene1Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {0, 0, 0, nullptr},
};

// Scene 2, 1 object: the text pages.
constexpr ObjectGroup scene2Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane0, 0, TextPages},
    {0, 0, 0, nullptr},
};

// Scene 3, 107 objects: the objects from the first group up to the closing group are captured into
// the 128 by 128 texture slot 7; Isosurface1 of the 64 TileRipple tiles is textured with slot 7, so the
// tiles show the captured image.
constexpr ObjectGroup scene3Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane18, DrawList | Capture | Capture128, BackdropPanel},
    {1, Isosurface6, DrawList | argument(1), PhasedSpin},
    {1, Isosurface12, DrawList, CurveTumble},
    {2, Rectangle3, FaceCamera | DrawList, AttractedSpark},
    {2, Rectangle1, FaceCamera | DrawList, AttractedSpark},
    {6, Rectangle5, FaceCamera | DrawList, AttractedSpark},
    {1, Rectangle2, DrawList | argument(1), CurvePiece},
    {1, Rectangle3, DrawList | argument(1), CurvePiece},
    {1, Rectangle0, DrawList | argument(1), CurvePiece},
    {1, Rectangle1, DrawList | argument(1), CurvePiece},
    {1, Rectangle4, DrawList | argument(1), CurvePiece},
    {1, Rectangle5, DrawList | argument(1), CurvePiece},
    {1, Plane0, Capture | Capture128 | CaptureEnd, nullptr},
    {3, Isosurface6, DrawList | argument(1), PhasedSpin},
    {64, Isosurface1, DrawList | argument(8), TileRipple},
    {1, Isosurface12, DrawList, CurveTumble},
    {3, Rectangle3, FaceCamera | DrawList, AttractedSpark},
    {4, Rectangle1, FaceCamera | DrawList, AttractedSpark},
    {12, Rectangle5, FaceCamera | DrawList, AttractedSpark},
    {0, 0, 0, nullptr},
};

// Scene 4, 172 objects.
constexpr ObjectGroup scene4Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Isosurface3, DrawArrays | argument(3), AnimatedIsosurface},
    {1, Rectangle6, 0, ScrollingPanel},
    {2, Plane19, DrawList, SplitPanel},
    {14, Isosurface0, DrawList, WavingSpoke},
    {14, Isosurface0, DrawList | argument(1), WavingSpoke},
    {10, Isosurface0, DrawList | argument(2), WavingSpoke},
    {10, Isosurface0, DrawList | argument(3), WavingSpoke},
    {10, Isosurface0, DrawList | argument(4), WavingSpoke},
    {10, Isosurface0, DrawList | argument(5), WavingSpoke},
    {14, Isosurface0, DrawList, WavingSpokeLate},
    {14, Isosurface0, DrawList | argument(1), WavingSpokeLate},
    {14, Isosurface0, DrawList | argument(2), WavingSpokeLate},
    {14, Isosurface0, DrawList | argument(3), WavingSpokeLate},
    {14, Isosurface0, DrawList | argument(4), WavingSpokeLate},
    {12, Isosurface0, DrawList | argument(5), WavingSpokeLate},
    {1, Rectangle8, DrawList, SlidingPanelPair},
    {1, Rectangle12, DrawList, SlidingPanelPair},
    {16, Plane1, FaceCamera | DrawList | argument(2), AttractedSpark},
    {0, 0, 0, nullptr},
};

// Scene 5, 17 objects.
constexpr ObjectGroup scene5Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {4, Isosurface5, DrawList, PhasedSpin},
    {1, Isosurface3, DrawArrays | NoVertexColours, IsoTrail},
    {12, Plane1, FaceCamera | DrawList, AttractedSpark},
    {0, 0, 0, nullptr},
};

// Scene 6, 50 objects: the first four groups are captured into slot 7, which textures Isosurface11,
// drawn after the capture.
constexpr ObjectGroup scene6Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane18, DrawList | Capture | Capture128, BackdropPanel},
    {1, Isosurface7, DrawList, PhasedSpin},
    {10, Rectangle1, FaceCamera | DrawList, AttractedSpark},
    {1, Plane0, Capture | Capture128 | CaptureEnd, nullptr},
    {1, Plane13, DrawList, BackdropPanel},
    {3, Isosurface7, DrawList, PhasedSpin},
    {1, Isosurface11, DrawList, NoBehaviour},
    {32, Rectangle1, FaceCamera | DrawList | argument(2), AttractedSpark},
    {0, 0, 0, nullptr},
};

// Scene 7, 4 objects.
constexpr ObjectGroup scene7Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {3, Isosurface5, DrawList, PhasedSpin},
    {1, Isosurface3, DrawArrays | NoVertexColours | argument(1), IsoTrail},
    {0, 0, 0, nullptr},
};

// Scene 8, 101 objects: laid out like scene 3 without its six CurvePiece groups and with Isosurface10 in
// place of Isosurface12; the tiles again show the slot 7 capture.
constexpr ObjectGroup scene8Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane18, DrawList | Capture | Capture128, BackdropPanel},
    {1, Isosurface6, DrawList | argument(1), PhasedSpin},
    {1, Isosurface10, DrawList, CurveTumble},
    {2, Rectangle3, FaceCamera | DrawList, AttractedSpark},
    {2, Rectangle1, FaceCamera | DrawList, AttractedSpark},
    {6, Rectangle5, FaceCamera | DrawList, AttractedSpark},
    {1, Plane0, Capture | Capture128 | CaptureEnd, nullptr},
    {3, Isosurface6, DrawList | argument(1), PhasedSpin},
    {64, Isosurface1, DrawList | argument(8), TileRipple},
    {1, Isosurface10, DrawList, CurveTumble},
    {3, Rectangle3, FaceCamera | DrawList, AttractedSpark},
    {4, Rectangle1, FaceCamera | DrawList, AttractedSpark},
    {12, Rectangle5, FaceCamera | DrawList, AttractedSpark},
    {0, 0, 0, nullptr},
};

// Scene 9, 6 objects.
constexpr ObjectGroup scene9Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane13, DrawList, BackdropPanel},
    {4, Isosurface5, DrawList | argument(1), PhasedSpin},
    {1, Rectangle8, DrawList, SlidingPanel},
    {0, 0, 0, nullptr},
};

// Scene 10, 16 objects: two captures in a row. The first four groups are captured into slot 7; the
// next four (closed by the 64 by 64 group) into slot 30, and Isosurface13, drawn inside that second
// capture, is textured with slot 7. The five AlphaWavePanel objects at the end use Rectangle11,
// textured with slot 30. The BranchFan objects have no draw flags: the behaviour draws their
// display list itself.
constexpr ObjectGroup scene10Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane13, DrawList | Capture | Capture128, BackdropPanel},
    {2, Isosurface7, DrawList, PhasedSpin},
    {1, Isosurface14, argument(1), BranchFan},
    {1, Plane0, Capture | Capture128 | CaptureEnd, nullptr},
    {1, Plane18, DrawList | Capture | Capture64, BackdropPanel},
    {1, Isosurface13, DrawList | Capture | Capture64, Swing},
    {1, Isosurface14, argument(1), BranchFan},
    {1, Plane0, Capture | Capture64 | CaptureEnd, nullptr},
    {1, Isosurface13, DrawList, Swing},
    {1, Isosurface14, argument(1), BranchFan},
    {5, Rectangle11, DrawArrays, AlphaWavePanel},
    {0, 0, 0, nullptr},
};

// Scene 11, 1 object: the white overlay (Plane17 is textured with the constant white slot 27).
constexpr ObjectGroup scene11Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane17, DrawArrays | NoVertexColours, FlashOverlay},
    {0, 0, 0, nullptr},
};

// Scene 12, 1 object: the black overlay (Plane13 is textured with the constant black slot 26).
constexpr ObjectGroup scene12Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane13, DrawArrays | NoVertexColours, FlashOverlay},
    {0, 0, 0, nullptr},
};

// Scene 13, 9 objects: the holding black overlay and eight sparks.
constexpr ObjectGroup scene13Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Plane13, DrawArrays | NoVertexColours, FlashOverlayHold},
    {8, Plane1, FaceCamera | DrawList, AttractedSpark},
    {0, 0, 0, nullptr},
};

// Scene 14, 6 objects: six pieces, each following its own curves.
constexpr ObjectGroup scene14Groups[] = {
    // count, mesh, render flags | argument, behaviour
    {1, Rectangle2, DrawList, CurvePiece},
    {1, Rectangle3, DrawList, CurvePiece},
    {1, Rectangle0, DrawList, CurvePiece},
    {1, Rectangle1, DrawList, CurvePiece},
    {1, Rectangle4, DrawList, CurvePiece},
    {1, Rectangle5, DrawList, CurvePiece},
    {0, 0, 0, nullptr},
};
constexpr SceneDescriptor scene(const CameraCurve* curve, const ObjectGroup* groups) {
    return SceneDescriptor{curve, groups, 0, 0};
}

constexpr SceneDescriptor sceneDescriptors[sceneCount] = {
    scene(&curve1, scene1Groups),    //  1: never on a track
    scene(&curve2, scene2Groups),    //  2: the text pages, track 2
    scene(&curve3, scene3Groups),    //  3
    scene(&curve4, scene4Groups),    //  4
    scene(&curve5, scene5Groups),    //  5: never on a track
    scene(&curve6, scene6Groups),    //  6
    scene(&curve7, scene7Groups),    //  7: never on a track
    scene(&curve8, scene8Groups),    //  8
    scene(&curve9, scene9Groups),    //  9
    scene(&curve10, scene10Groups),  // 10
    scene(&curve10, scene11Groups),  // 11: white overlay
    scene(&curve10, scene12Groups),  // 12: black overlay
    scene(&curve10, scene13Groups),  // 13: black hold with sparks
    scene(&curve14, scene14Groups),  // 14: the six curve pieces, track 1
};

constexpr CurveKey transitionKeys[] = {{0, 0}, {32, 128}, {64, 512}};

}  // namespace

const SceneDescriptor* const sceneTable[sceneCount] = {
    &sceneDescriptors[0],  &sceneDescriptors[1],  &sceneDescriptors[2],  &sceneDescriptors[3],  &sceneDescriptors[4],
    &sceneDescriptors[5],  &sceneDescriptors[6],  &sceneDescriptors[7],  &sceneDescriptors[8],  &sceneDescriptors[9],
    &sceneDescriptors[10], &sceneDescriptors[11], &sceneDescriptors[12], &sceneDescriptors[13],
};

const Curve transitionCurve = makeCurve(transitionKeys);
