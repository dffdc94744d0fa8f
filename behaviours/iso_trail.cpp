// The isosurface trail. The grid is never cleared: the first draw fades what the
// start-up polygonization of grid 3 left in it, and a switch between the two
// animations lets the old shape fade under the new factor. The trail's length is
// counted in draws, not in scene time.
#include "behaviours/iso_trail.h"

#include "behaviours/catalogue.h"
#include "geometry/polygonizer.h"
#include "geometry/field_functions.h"
#include "geometry/field_grid.h"
#include "geometry/mesh_store.h"
#include "textures/material.h"
#include "timeline/scenes.h"

#include <cmath>

const IsoTrailAnimation isoTrailAnimations[isoTrailAnimationCount] = {
    // animation           fading
    {TwinBlobMotion, 0.97f},
    {SpinningRingMotion, 0.9f},
};

// Products of floats stay single precision; the sines and cosines are doubles
// until the result is stored.
FieldParameters TwinBlobMotion(FieldGrid& grid, float t) {
    const float ax = static_cast<float>(0.7f * std::sin(static_cast<double>(0.036f * t)));
    const float ay = static_cast<float>(0.7f * std::cos(static_cast<double>(0.04f * t)));
    const float az = static_cast<float>(0.7f * std::sin(static_cast<double>(0.048f * t)));
    const float bx = static_cast<float>(0.7f * std::sin(static_cast<double>(0.034f * t)));
    const float by = static_cast<float>(0.7f * std::cos(static_cast<double>(0.041f * t)));
    const float bz = az;  // both blobs share their z, so q3 is 0
    FieldParameters p;
    p.p1 = ax;
    p.p2 = ay;
    p.p3 = az;
    p.q1 = bx - ax;
    p.q2 = by - ay;
    p.q3 = bz - az;
    addFieldToGrid(grid, fieldTwinBlobs, p);
    return p;
}

FieldParameters SpinningRingMotion(FieldGrid& grid, float t) {
    const double a = 0.015f * t;
    FieldParameters p;
    p.p1 = static_cast<float>(std::sin(a));
    p.p2 = static_cast<float>(std::cos(a));
    p.p3 = static_cast<float>(0.25f * std::sin(static_cast<double>(0.062f * t)));
    p.q1 = static_cast<float>(std::sin(static_cast<double>(0.011f * t)));
    p.q2 = static_cast<float>(std::cos(static_cast<double>(0.011f * t)));
    addFieldToGrid(grid, fieldRing, p);  // fieldRing reads no q3
    return p;
}

void IsoTrail(SceneObject* object, uint32_t argument, float t) {
    if (drawingOutgoingScene()) return;  // the incoming scene may share the mesh: keep its shape
    if (argument >= isoTrailAnimationCount) return;
    Mesh& mesh = storeMesh(object->mesh);
    mesh.material = &textureSlot(isoTrailMaterial);
    FieldGrid& grid = sharedFieldGrid(isoTrailGrid);
    const IsoTrailAnimation& row = isoTrailAnimations[argument];
    scaleGrid(grid, row.fading);
    row.animate(grid, t);
    polygonizeGrid(grid, mesh, 0.5f, 1.0f);
}
