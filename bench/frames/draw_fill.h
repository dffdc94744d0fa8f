// The fragments of every draw the production makes, by kind. The program that links
// this file takes the place of libGL's draw entry points (the production's libraries
// are linked statically into it; each definition forwards to the driver's) and, while
// a frame is recorded, gives every draw an occlusion query (fragments passed) and a
// pipeline-statistics query (fragments shaded: passed or failed the depth test) and
// notes the kind of its fragments from the state at the draw. A draw that tests
// depth is first made once more with the test passing everywhere and nothing
// written, under an occlusion query of its own: the fragments it covers, so that
// those the depth test rejects are known apart from the shaded ones that lie
// outside the triangles (llvmpipe shades whole 4 x 4 blocks).
//
// The mesh display lists hold several material passes, each its own state and draw;
// so that each pass is seen with its own state, every list the production compiles
// is recorded as it is compiled (its state calls in order, and each draw also
// compiled on its own into a list of ours, from the same arrays), and while a frame
// is recorded a call of the list replays those steps instead. The picture is the
// same; outside recorded frames the production's own lists are called.
#pragma once

#include "bench/frames/fill_kind.h"

#include <vector>

struct DrawFragments {
    int kind;         // index into drawnFillKinds()
    double passed;    // fragments that passed the depth test (written, blended)
    double rejected;  // fragments covered that failed it
    double shaded;    // fragment shader invocations counted (whole blocks: also outside the triangles)
};

// Whether the context counts fragment shader invocations (else `shaded` is `passed` + `rejected`).
bool countsShadedFragments();
// Starts recording the draws of one frame.
void beginDrawRecording();
// Ends it; call after glFinish. The frame's draws in order (the queries' results).
const std::vector<DrawFragments>& endDrawRecording();
// Every kind seen in a recorded frame so far, in order of first sight.
const std::vector<FillKind>& drawnFillKinds();
