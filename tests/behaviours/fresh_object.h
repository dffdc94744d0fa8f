// Objects as instantiation leaves them, for behaviour tests.
#pragma once

#include "timeline/scenes.h"

// Colour white, scale 1, the given place in its group, everything else 0.
inline SceneObject freshObject(uint16_t indexInGroup = 0, float phase = 0.0f) {
    SceneObject o{};
    for (uint8_t& c : o.colour) c = 255;
    for (float& s : o.scale) s = 1.0f;
    o.indexInGroup = indexInGroup;
    o.phase = phase;
    return o;
}

// A fresh first object of a one-object group drawing mesh.
inline SceneObject freshObjectOfMesh(uint16_t mesh) {
    SceneObject o = freshObject();
    o.mesh = mesh;
    return o;
}
