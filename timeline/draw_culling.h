// Conservative CPU tests on a mesh drawn with the current GL matrices: whether the
// draw can touch a pixel at all, and whether it paints the whole visible area with
// one opaque colour (so that a clear gives the same pixels). Each answers "yes"
// only when that holds with a margin; "no" just means the draw is made as before.
#pragma once

#include <cstdint>

struct OwnDraws;
struct SceneObject;

// The visible area of the draws that follow: the scissor box (in the picture's
// pixels) or, while a capture is open, the whole capture square.
void setVisibleBox(int x, int y, int width, int height);

// Whether no fragment of mesh n drawn now can fall inside the visible area and the
// clip volume: its bounding box, transformed by the current model-view and
// projection matrices, lies wholly beyond one side of it. Meshes drawn from the
// arrays may be rebuilt between draws; only display-list meshes are tested.
bool meshOutsideView(uint16_t flags, int mesh);

// An object that paints every pixel of the visible area opaque black with a
// depth-always pass: a four-vertex mesh drawn in one pass of an opaque black
// one-texel slot, blended normally, with the object's colour opaque, whose two
// front-facing triangles tile a quad that holds the visible area with a margin.
// Its colour is then that of a clear to black; its depth is the quad's.
bool coversViewOpaqueBlack(const SceneObject& object);

// Draws in place of such an object a clear of the visible area's colour (black)
// and depth (the far value), and remembers the object's depth pass as owed: the
// depth the clear left differs from the quad's only beyond the quad, so it can
// matter only to a later depth-tested fragment farther away than the quad.
// settleBackdropDepth draws the owed depth (depth only, LEQUAL: it keeps what
// nearer draws wrote since) before anything that might be such a fragment.
void clearInPlaceOfBackdrop(const SceneObject& object);
// Whether a draw of mesh n now (flags: DrawList or DrawArrays) may test depth against
// the owed backdrop's: a pass of its chain that is not depth-always, whose bounding
// box reaches as deep as the backdrop's nearest vertex (in normalised device depth,
// so in any view).
bool mayReachBehindBackdrop(uint16_t flags, int mesh);
// Whether a pass of mesh n's material chain tests depth (not depth-always; a mesh
// without material takes the current function, which may test).
bool meshTestsDepth(int mesh);
// Whether what a behaviour draws by itself may test depth: anyMesh, or a mesh of
// its range for which meshTestsDepth holds.
bool ownDrawsTestDepth(const OwnDraws& draws);
// Draws the owed depth pass, if any, through the matrices and scissor box it was
// owed under; the GL state is as it was afterwards.
void settleBackdropDepth();
// A full clear of depth: nothing is owed any more.
void forgetBackdropDepth();
