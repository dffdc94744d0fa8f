// One full turn of sine in 2048 single-precision steps, as the sine bump reads it.
#pragma once

constexpr int sineTableSize = 2048;  // entries of channelSineTable (textures/state.h)

// Entry k = sin(a_k) in float, a_0 = 0, a_(k+1) = a_k + pi/1024, every sum rounded
// to float (so the angles drift slightly from k * pi/1024, as the texels expect).
void buildSineTable();
