// Fans, chains, tiles and sparks: the names beyond the catalogue's routines.
#pragma once

#include "behaviours/catalogue.h"

// The wave at both ends of a WavingSpoke chain: 8 keys, period 125 script units.
extern const Curve spokeWaveCurve;

// A spark's first-draw step: two nextRandom draws (angle, then radius 0.3..1.1) give
// a point on a circle in the launch plane at sparkOrbitAngle (behaviours/state.h);
// the plane then turns a quarter turn (1.57075) about x, whichever spark launches,
// and the velocity (0.075 x radius, tangential) lies in the turned plane. Sets
// position (about the origin), state[0..2] (velocity) and started = 1.
void launchSpark(SceneObject* object);
// Turns the launch plane back to its start (angle 0), as before the first launch.
void resetSparkOrbit();
