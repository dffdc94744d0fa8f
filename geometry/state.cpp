// The geometry subsystem's mutable state, defined in one place; geometry/state.h
// says what each item is and when it changes. Every initial value is a constant (the
// vectors start empty), so nothing here depends on the order in which the program's
// files are initialised.
#include "geometry/state.h"

// Filled once at start-up.
float* fieldSineTable = nullptr;
float* falloffTable = nullptr;
uint8_t cubeCaseBytes[256][16];
int meshStoreCount = 0;
int vertexBufferCount = 0;
int nextMesh = 0;
float (*glyphBoxes)[4] = nullptr;
GlyphStream glyphFont;
int glyphBoxCursor = 0;
int glyphQuadCounter = 0;

// Changes while frames are drawn.
Mesh* meshStore = nullptr;
Vertex* vertexBuffer = nullptr;
FieldGrid* fieldGrids[fieldGridCount];
float fieldP[3];
float fieldQ[3];
float fieldScale;

// Scratch.
std::vector<float> gridColumnXs;
std::vector<float> gridRowYs;
std::vector<float> gridSlabZs;
std::vector<float> gridSlabValues;
SwirlColumnTerms firstSwirlColumns;
SwirlColumnTerms secondSwirlColumns;
AngleMemo probeSineMemo(0.0);    // sin(+0) = +0 exactly
AngleMemo probeCosineMemo(1.0);  // cos(+0) = 1 exactly
