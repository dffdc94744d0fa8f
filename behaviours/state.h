// Every piece of the behaviours' own process-wide mutable state: one number. It
// belongs to the main thread (the audio thread touches only music/) and changes while
// frames are drawn. The rest of what the simulated behaviours keep lives where they
// keep it: per object in the scene objects (timeline/state.h), the trail's values in
// its grid (geometry/state.h), the sparks' random draws in randomState (textures/state.h).
#pragma once

// --- Changes while frames are drawn.
extern float sparkOrbitAngle;  // radians, single precision, 0.0 at start; each spark launch adds a quarter turn (1.57075)
