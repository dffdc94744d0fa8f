// Sample grids of the polygonizer over the cube [-1, 1]^3. A grid keeps its
// sample values between uses (the trail decays and adds to them), nothing else.
#pragma once

#include <cstdint>

struct GridSample {
    float value;     // field value at the point
    int32_t edgeX;   // vertex number (in the vertex array) on the edge to the +x neighbour, when it crosses
    int32_t edgeY;   // the same toward +y
    int32_t edgeZ;   // the same toward +z
    int32_t inside;  // 1 when value is below the level of the current polygonization
};
static_assert(sizeof(GridSample) == 20, "samples are addressed as five 32-bit words");

// Words per sample and the word of each edge field, for resolved edge references.
constexpr int sampleWords = 5;
constexpr int edgeWord[3] = {1, 2, 3};  // edgeX, edgeY, edgeZ

struct FieldGrid {
    int32_t nx, ny, nz;   // cells along x, y, z
    GridSample* samples;  // (nx + 1)(ny + 1)(nz + 2), x fastest; the last slab stays zero
    // Per configuration: [0] triangle count, then per triangle three references,
    // each the word offset of the edge's vertex number from the cell's corner-0
    // sample, seen as an array of 32-bit words.
    int32_t cellCaseTable[256][16];
    // The inside flags again, one byte per sample in the same order (the spare slab
    // zero), so that the vertex and triangle passes can skip uniform runs by words.
    uint8_t* insideFlags;
};

constexpr int fieldGridCount = 6;
// Shared grid n of the six: 0 = 4^3 cells, 1 = 8^3, 2 = 16^3, 3 = 32^3, 4 = 28^3,
// 5 = 64 x 64 x 28. Valid after createFieldGrids.
FieldGrid& sharedFieldGrid(int n);

// Allocates a zero-filled grid and resolves cubeCaseBytes for its dimensions
// (deriveCubeCases must have run). Ends the process with status 1 if memory runs out.
FieldGrid* createFieldGrid(int nx, int ny, int nz);
// Creates the six shared grids.
void createFieldGrids();

// Word offset of sample (di, dj, dk) from another sample of the grid.
inline int32_t sampleOffset(const FieldGrid& grid, int di, int dj, int dk) {
    return di + dj * (grid.nx + 1) + dk * (grid.nx + 1) * (grid.ny + 1);
}
