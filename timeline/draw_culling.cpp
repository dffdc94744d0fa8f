// The tests work on the bounding box or the vertices of a mesh in clip space
// (current projection x model-view, in double precision: while a scene is drawn,
// the copy the scene draw keeps (model_view.h), else the render layer's own). A box corner may lie
// behind the eye: the six half-spaces are tested in homogeneous form (x - a w < 0
// holds for no visible point when a is the area's left edge in normalised device
// coordinates), which is exact for any w. Margins: two pixels around the area and a
// relative 1e-4 on every comparison (of the sizes of the terms summed), far above
// the driver's single-precision error and the copy's difference from GL's floats.
#include "timeline/draw_culling.h"

#include "geometry/mesh_store.h"
#include "platform/platform.h"
#include "render/render.h"
#include "textures/material.h"
#include "textures/texture_descriptors.h"
#include "timeline/model_view.h"
#include "timeline/scenes.h"
#include "timeline/state.h"

#include <cmath>

namespace {

constexpr double marginPixels = 2.0;
constexpr double relativeMargin = 1e-4;

struct Clip {
    double x, y, z, w;
};

struct Transform {
    double m[16];  // column-major, as the render layer stores it
    Clip apply(const float* p) const {
        return Clip{m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
                    m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14], m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15]};
    }
    // The sum of every term's size in apply: what rounding in the driver's or in our
    // matrices is relative to, however much the terms cancel.
    double termSize(const float* p) const {
        double s = 0;
        for (int row = 0; row < 4; row++) {
            s += std::fabs(m[row] * p[0]) + std::fabs(m[4 + row] * p[1]) + std::fabs(m[8 + row] * p[2]) +
                 std::fabs(m[12 + row]);
        }
        return s;
    }
};

template <class Number>
Transform transformOf(const Number* m) {
    Transform t;
    for (int k = 0; k < 16; k++) t.m[k] = m[k];
    return t;
}

Transform currentMatrix(RenderMatrix which) {
    float f[16];
    renderGetMatrix(which, f);
    return transformOf(f);
}

// The scene draw's copy while it is trusted (model_view.h), else the render layer's.
Transform projectionMatrix() {
    const TrackedMatrices& tracked = timelineState.tracked;
    return tracked.trusted ? transformOf(tracked.projection) : currentMatrix(RenderMatrix::Projection);
}

Transform modelViewMatrix() {
    const TrackedMatrices& tracked = timelineState.tracked;
    return tracked.trusted ? transformOf(tracked.modelView[tracked.depth]) : currentMatrix(RenderMatrix::ModelView);
}

bool enabled(RenderSwitch capability) {
    const TrackedMatrices& tracked = timelineState.tracked;
    if (!tracked.trusted) return renderIsEnabled(capability);
    return capability == RenderSwitch::ScissorTest ? tracked.scissorTest : tracked.texturing;
}

// Projection x model-view.
Transform clipTransform() {
    const Transform p = projectionMatrix(), v = modelViewMatrix();
    Transform c;
    multiplyMatrices(p.m, v.m, c.m);
    return c;
}

// The visible area in normalised device coordinates, grown by the margin.
struct Area {
    double x0, x1, y0, y1;
    double width, height;  // of the viewport, pixels
};

// The scissor box, or the whole viewport when the scissor test is off.
VisibleBox visibleBox() {
    if (timelineState.captureOpen) return timelineState.captureBox;
    if (enabled(RenderSwitch::ScissorTest)) return timelineState.scissorBox;
    return VisibleBox{0,
                      0,
                      timelineState.windowWidth,
                      timelineState.windowHeight,
                      timelineState.windowWidth,
                      timelineState.windowHeight};
}

Area visibleArea(const VisibleBox& b) {
    const double w = b.viewportWidth, h = b.viewportHeight;
    return Area{2.0 * (b.x - marginPixels) / w - 1.0,
                2.0 * (b.x + b.width + marginPixels) / w - 1.0,
                2.0 * (b.y - marginPixels) / h - 1.0,
                2.0 * (b.y + b.height + marginPixels) / h - 1.0,
                w,
                h};
}

// The shared vertex array (indices are absolute vertex numbers).
const Vertex* vertexArray() { return meshVertices(0) - storeMesh(0).firstVertex; }

// Every index's vertex of mesh n, or nothing for an empty mesh.
bool boundsOf(int n, MeshBounds* bounds) {
    const Mesh& mesh = storeMesh(n);
    if (mesh.indexCount <= 0) return false;
    const Vertex* vertices = vertexArray();
    for (int a = 0; a < 3; a++) bounds->lo[a] = bounds->hi[a] = vertices[mesh.indices[0]].position[a];
    for (int k = 1; k < mesh.indexCount; k++) {
        const float* p = vertices[mesh.indices[k]].position;
        for (int a = 0; a < 3; a++) {
            bounds->lo[a] = std::fmin(bounds->lo[a], p[a]);
            bounds->hi[a] = std::fmax(bounds->hi[a], p[a]);
        }
    }
    return true;
}

// A display list holds its mesh as compiled at start-up; behaviours rebuild only
// meshes drawn from the arrays. So a display-list mesh's box is taken once.
// The boxes belong to one mesh store: a store built anew (another start-up in the
// same process) gets boxes of its own, and a mesh the store lacks is never culled.
const MeshBounds* listMeshBounds(int n) {
    const int count = storeMeshCount();
    if (n < 0 || n >= count) return nullptr;
    if (!timelineState.meshBounds || timelineState.meshBoundsStore != &storeMesh(0) ||
        timelineState.meshBoundsCount != count) {
        timelineState.meshBounds =
            static_cast<MeshBounds*>(platformAllocate(count * sizeof(MeshBounds)));  // zeroed: unknown
        timelineState.meshBoundsStore = &storeMesh(0);
        timelineState.meshBoundsCount = count;
    }
    MeshBounds& b = timelineState.meshBounds[n];
    if (b.known == 0) b.known = boundsOf(n, &b) ? 1 : 2;
    return b.known == 1 ? &b : nullptr;
}

void corners(const MeshBounds& b, float out[8][3]) {
    for (int k = 0; k < 8; k++) {
        out[k][0] = (k & 1) ? b.hi[0] : b.lo[0];
        out[k][1] = (k & 2) ? b.hi[1] : b.lo[1];
        out[k][2] = (k & 4) ? b.hi[2] : b.lo[2];
    }
}

// Whether value < 0 by the margin for a term of size scale.
bool clearlyNegative(double value, double scale) { return value < -relativeMargin * scale - 1e-12; }

}  // namespace

bool meshTestsDepth(int n) {
    const Mesh& mesh = storeMesh(n);
    const Material* material = mesh.material;
    if (!material) return true;
    const Material* const tableEnd = &textureSlot(0) + textureSlotCount;
    for (;;) {
        if (!(material->flags & MAT_DEPTH_ALWAYS)) return true;
        const uint32_t flags = material->flags;
        if (!(flags & MAT_NEXT_PASS)) return false;
        material = (flags & MAT_RGB) ? &textureSlot(alternatePassSlot) : material + 1;
        if (material == tableEnd) return false;
    }
}

namespace {

double cross(const double* o, const double* a, const double* b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

}  // namespace

void setVisibleBox(int x, int y, int width, int height) {
    VisibleBox& b = timelineState.captureOpen ? timelineState.captureBox : timelineState.scissorBox;
    b = VisibleBox{x,
                   y,
                   width,
                   height,
                   timelineState.captureOpen ? width : timelineState.windowWidth,
                   timelineState.captureOpen ? height : timelineState.windowHeight};
}

bool meshOutsideView(uint16_t flags, int mesh) {
    if (!(flags & DrawList)) return false;
    const MeshBounds* bounds = listMeshBounds(mesh);
    if (!bounds) return false;
    const Transform t = clipTransform();
    const Area a = visibleArea(visibleBox());
    float points[8][3];
    corners(*bounds, points);
    // Which of the six sides every corner lies beyond; one common side suffices.
    unsigned beyondAll = 0x3F;
    for (const float* p : points) {
        const Clip c = t.apply(p);
        const double s = t.termSize(p);
        unsigned beyond = 0;
        if (clearlyNegative(c.x - a.x0 * c.w, s)) beyond |= 0x01;
        if (clearlyNegative(a.x1 * c.w - c.x, s)) beyond |= 0x02;
        if (clearlyNegative(c.y - a.y0 * c.w, s)) beyond |= 0x04;
        if (clearlyNegative(a.y1 * c.w - c.y, s)) beyond |= 0x08;
        if (clearlyNegative(c.z + c.w, s)) beyond |= 0x10;
        if (clearlyNegative(c.w - c.z, s)) beyond |= 0x20;
        beyondAll &= beyond;
        if (!beyondAll) return false;
    }
    return true;
}

bool coversViewOpaqueBlack(const SceneObject& object) {
    if (!(object.flags & (DrawList | DrawArrays)) || object.colour[3] != 255) return false;
    const Mesh& mesh = storeMesh(object.mesh);
    const Material* material = mesh.material;
    if (mesh.indexCount != 6 || mesh.vertexCount != 4 || !material) return false;
    // Vertex colours would multiply the texel; texturing and the scissor box are the production's.
    const bool vertexColours =
        (object.flags & DrawList) ? !(mesh.listFlags & ListWithoutColours) : !(object.flags & NoVertexColours);
    if (vertexColours || !enabled(RenderSwitch::Texturing)) return false;
    if (!timelineState.captureOpen && !enabled(RenderSwitch::ScissorTest)) return false;
    const uint32_t mat = material->flags;
    if ((mat & (MAT_NEXT_PASS | MAT_ADDITIVE | MAT_DARKEN | MAT_NO_DEPTH_WRITE)) || !(mat & MAT_DEPTH_ALWAYS))
        return false;
    // A slot of edge 1 holds one texel; its sources are its R, G, B and A.
    const TextureDescriptor& d = slotDescriptor(static_cast<int>(material - &textureSlot(0)));
    if (d.log2Size != 0 || d.sources[0] != 0 || d.sources[1] != 0 || d.sources[2] != 0 || d.sources[3] != 255)
        return false;

    // The two triangles in window pixels; every vertex well inside the depth range.
    const Transform t = clipTransform();
    const VisibleBox box = visibleBox();
    const Area a = visibleArea(box);
    double win[6][2];
    const Vertex* vertices = vertexArray();
    for (int k = 0; k < 6; k++) {
        const Clip c = t.apply(vertices[mesh.indices[k]].position);
        if (!(c.w > 0) || !clearlyNegative(std::fabs(c.z) - c.w, std::fabs(c.w))) return false;
        win[k][0] = (c.x / c.w + 1.0) * 0.5 * a.width;
        win[k][1] = (c.y / c.w + 1.0) * 0.5 * a.height;
    }
    // Both front-facing (counter-clockwise, the back faces are culled) and sharing
    // an edge: then their union is the quad r, u, s, v of A = (r, u, v) and B's s.
    const double* A[3] = {win[0], win[1], win[2]};
    const double* B[3] = {win[3], win[4], win[5]};
    if (!(cross(A[0], A[1], A[2]) > 0) || !(cross(B[0], B[1], B[2]) > 0)) return false;
    const uint32_t* ix = mesh.indices;
    int rA = -1, sB = -1;
    for (int i = 0; i < 3; i++) {
        bool shared = false, sharedB = false;
        for (int j = 0; j < 3; j++) shared |= ix[i] == ix[3 + j], sharedB |= ix[3 + i] == ix[j];
        if (!shared) rA = rA == -1 ? i : 3;
        if (!sharedB) sB = sB == -1 ? i : 3;
    }
    if (rA < 0 || rA > 2 || sB < 0 || sB > 2) return false;
    const double* quad[4] = {A[rA], A[(rA + 1) % 3], B[sB], A[(rA + 2) % 3]};
    // The quad convex and counter-clockwise, and every corner of the area (without
    // the margin's growth) inside it by the margin.
    for (int i = 0; i < 4; i++) {
        if (!(cross(quad[i], quad[(i + 1) % 4], quad[(i + 2) % 4]) > 0)) return false;
    }
    const double area[4][2] = {{double(box.x), double(box.y)},
                               {double(box.x + box.width), double(box.y)},
                               {double(box.x + box.width), double(box.y + box.height)},
                               {double(box.x), double(box.y + box.height)}};
    for (int i = 0; i < 4; i++) {
        const double* p = quad[i];
        const double* q = quad[(i + 1) % 4];
        const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
        for (const double* corner : area) {
            if (!(cross(p, q, corner) > marginPixels * length)) return false;
        }
    }
    return true;
}

void clearInPlaceOfBackdrop(const SceneObject& object) {
    settleBackdropDepth();
    OwedBackdrop& owed = timelineState.owedBackdrop;
    const Transform t = clipTransform();
    const Mesh& mesh = storeMesh(object.mesh);
    const Vertex* vertices = vertexArray();
    double nearest = INFINITY;
    for (int k = 0; k < mesh.indexCount; k++) {
        const Clip c = t.apply(vertices[mesh.indices[k]].position);
        nearest = std::fmin(nearest, c.z / c.w);  // w > 0: coversViewOpaqueBlack saw to it
    }
    renderGetMatrix(RenderMatrix::ModelView, owed.modelView);
    renderGetMatrix(RenderMatrix::Projection, owed.projection);
    renderGetScissor(owed.scissor);
    owed.inCapture = timelineState.captureOpen;
    owed.nearestDepth = nearest;
    owed.mesh = object.mesh;
    owed.owed = true;

    float colour[4];
    renderGetClearColour(colour);
    renderClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    renderDepthWrites(true);
    if (owed.inCapture) {
        // Captures draw with the scissor test off: cut the clear to the square.
        const VisibleBox& b = timelineState.captureBox;
        renderEnable(RenderSwitch::ScissorTest);
        renderScissor(b.x + timelineState.captureX, b.y + timelineState.captureY, b.width, b.height);
        renderClear(RenderColourBuffer | RenderDepthBuffer);
        renderScissor(owed.scissor[0], owed.scissor[1], owed.scissor[2], owed.scissor[3]);
        renderDisable(RenderSwitch::ScissorTest);
    } else {
        renderClear(RenderColourBuffer | RenderDepthBuffer);
    }
    renderClearColour(colour[0], colour[1], colour[2], colour[3]);
    applyMeshMaterials(object.mesh);  // the state the draw would leave
}

bool ownDrawsTestDepth(const OwnDraws& draws) {
    if (draws.anyMesh) return true;
    for (int k = 0; k < draws.meshCount; k++) {
        if (meshTestsDepth(draws.firstMesh + k)) return true;
    }
    return false;
}

bool mayReachBehindBackdrop(uint16_t flags, int n) {
    const OwedBackdrop& owed = timelineState.owedBackdrop;
    if (!owed.owed || !meshTestsDepth(n)) return false;
    // A perspective projection (renderFrustum's form): a point's depth -P10 + P14 / w
    // grows with w, its distance from the eye; no fragment lies farther than the
    // box's farthest corner.
    const Transform p = projectionMatrix();
    if (p.m[2] != 0 || p.m[6] != 0 || p.m[3] != 0 || p.m[7] != 0 || p.m[11] != -1 || p.m[15] != 0) return true;
    // A display-list mesh's box is taken once; a mesh drawn from the arrays may have
    // been rebuilt since its last draw.
    MeshBounds bounds;
    if (flags & DrawList) {
        const MeshBounds* known = listMeshBounds(n);
        if (!known) return n < 0 || n >= storeMeshCount();  // empty: draws nothing; not in the store: unknown
        bounds = *known;
    } else if (!boundsOf(n, &bounds)) {
        return false;  // draws nothing
    }
    const Transform v = modelViewMatrix();
    float points[8][3];
    corners(bounds, points);
    double farthest = 0;
    for (const float* point : points) farthest = std::fmax(farthest, -v.apply(point).z);
    if (!(farthest > 0)) return false;  // wholly behind the eye
    const double depth = -p.m[10] + p.m[14] / farthest;
    return !clearlyNegative(depth - owed.nearestDepth, 1.0);
}

void settleBackdropDepth() {
    OwedBackdrop& owed = timelineState.owedBackdrop;
    if (!owed.owed) return;
    owed.owed = false;
    int scissor[4];
    const RenderDepthTest function = renderGetDepthTest();
    const bool writes = renderGetDepthWrites();
    renderGetScissor(scissor);
    if (!owed.inCapture) renderScissor(owed.scissor[0], owed.scissor[1], owed.scissor[2], owed.scissor[3]);
    renderColourWrites(false);
    renderDepthTest(RenderDepthTest::LessEqual);
    renderDepthWrites(true);
    renderSelectMatrix(RenderMatrix::Projection);
    renderPushMatrix();
    renderLoadMatrix(owed.projection);
    renderSelectMatrix(RenderMatrix::ModelView);
    renderPushMatrix();
    renderLoadMatrix(owed.modelView);
    const Mesh& mesh = storeMesh(owed.mesh);
    renderDrawTriangles(mesh.indices, mesh.indexCount);
    renderPopMatrix();
    renderSelectMatrix(RenderMatrix::Projection);
    renderPopMatrix();
    renderSelectMatrix(RenderMatrix::ModelView);
    renderColourWrites(true);
    renderDepthTest(function);
    renderDepthWrites(writes);
    renderScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

void forgetBackdropDepth() { timelineState.owedBackdrop.owed = false; }
