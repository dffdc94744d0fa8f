// The behaviour contract. The scene renderer, per object:
//  1. loads the identity texture matrix (mode left at GL_MODELVIEW), pushes the
//     model-view matrix (it holds the scene camera) and switches the colour array
//     by NoVertexColours;
//  2. calls the object's behaviour (object, high byte of flags, scene time);
//  3. sets the colour, translates by position, rotates, scales (adding the camera
//     angles for FaceCamera), draws the mesh as the render flags say, pops.
// A behaviour may write any field of its object (colour, position, rotation and
// scale take effect in this very draw), replace the model-view matrix (anchoring),
// load the texture matrix (returning to GL_MODELVIEW), draw by itself with balanced
// pushes, and rebuild its own mesh's geometry or colours. It never changes the
// stack depth, the render flags or other objects (it may read its neighbours).
// Scene time is in hundredths of a second and may be negative; rates are per
// hundredth; angles to GL are degrees, angles to sin and cos radians.
#pragma once

#include "timeline/scenes.h"

// Replaces the model-view matrix by scale (xScale, yScale, 1) then translate
// (x, y, z): the object is placed relative to the viewer, not the scene camera.
void anchorToView(float xScale, float yScale, float x, float y, float z);
