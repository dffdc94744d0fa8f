// Field objects: scene objects whose mesh is an isosurface rebuilt at every draw
// from a field whose parameters move with scene time, then repainted with a moving
// grey wave. The behaviour AnimatedIsosurface (catalogue.h) runs them.
#pragma once

#include "geometry/field_functions.h"
#include "timeline/scenes.h"

#include <cstdint>

// One row of the field-object table, in the column order of the stored record.
struct FieldObjectDescriptor {
    FieldFunction function;  // the field polygonized
    uint8_t grid;            // fieldGrids number
    uint8_t textureSlot;     // 0-based texture slot that becomes the mesh's material
    int16_t scale256;        // vertex position scale x 256; negative mirrors the mesh (seen from within)
    float speed;             // radians per scene-time unit of p1 and p2
    float amplitude;         // of p1 and p2
    float centre;            // of p1 and p2
    float p3Speed;           // radians per scene-time unit
    float p3Amplitude;
    float p3Centre;
    float level;  // polygonizer level
};

constexpr int fieldObjectDescriptorCount = 5;
extern const FieldObjectDescriptor fieldObjectDescriptors[fieldObjectDescriptorCount];

// The parameters of row's field at scene time t: p1 = centre + amplitude sin(speed t),
// p2 the same with cos, p3 from the p3 columns; q1..q3 stay 0.
FieldParameters fieldObjectParameters(int row, float t);
// Row's vertex position scale: scale256 / 256.
float fieldObjectScale(int row);

// Rebuilds the object's mesh from descriptor row at scene time t and sets its
// material; does nothing while drawingOutgoingScene() holds. A surface that outgrows
// the mesh leaves indexCount 0.
void updateFieldObject(SceneObject* object, int row, float t);

// The whole of a field object's work at scene time t: updateFieldObject, then every
// vertex slot of the mesh repainted with the grey wave and the row's alpha.
void rebuildFieldObject(SceneObject* object, int row, float t);

// The vertex alpha at scene time t: 255, except row 3 which fades in from 0
// (until t = 726.84) to 255 (from t = 1087.42).
int fieldObjectAlpha(int row, float t);
// The grey wave's phase at t: 8 cos(0.005 t), within -8..8.
float fieldObjectPhase(float t);
// The grey of a vertex at object-space x under phase: 64 + trunc(92 (w + 1)) with
// w = sin(0.25 x + phase), so from 64 to 248; 156 where w is 0.
int fieldObjectGrey(float x, float phase);
