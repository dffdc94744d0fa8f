/*
 * Builds the sample grids and turns the shared cube cases into word offsets that suit each grid's
 * dimensions. createFieldGrids fills the slots that sharedFieldGrid later hands out, so it must
 * run first. The offsets depend on nx and ny, which is why every grid carries its own case table.
 */
#include "geometry/field_grid.h"

#include "geometry/case_tables.h"
#include "geometry/state.h"
#include "platform/platform.h"
#include "platform/check.h"

#include <cstdlib>

FieldGrid* createFieldGrid(int nx, int ny, int nz) {
    FieldGrid* grid = static_cast<FieldGrid*>(platformAllocate(sizeof(FieldGrid)));
    grid->nx = nx;
    grid->ny = ny;
    grid->nz = nz;
    const size_t count = static_cast<size_t>(nx + 1) * (ny + 1) * (nz + 2);
    grid->samples = static_cast<GridSample*>(platformAllocate(count * sizeof(GridSample)));
    grid->insideFlags = static_cast<uint8_t*>(platformAllocate(count + 16));  // slack for word reads

    for (int c = 0; c < 256; c++) {
        const uint8_t* bytes = geometryState.cubeCaseBytes[c];
        int32_t* row = grid->cellCaseTable[c];
        row[0] = bytes[0];
        for (int k = 0; k < 3 * bytes[0]; k++) {
            const uint8_t* holder = edgeHolder[bytes[1 + k]];
            // In a 4^3 grid a holder at (0, 1, 0) is 5 samples on, so its edgeX is word 5 * 5 + 1
            // = 26.
            row[1 + k] = sampleOffset(*grid, holder[0], holder[1], holder[2]) * sampleWords + edgeWord[holder[3]];
        }
    }
    return grid;
}

FieldGrid& sharedFieldGrid(int n) {
    ISOLINE_ASSERT(n >= 0 && n < fieldGridCount, "shared grids are numbered 0..fieldGridCount - 1");
    return *geometryState.fieldGrids[n];
}

void createFieldGrids() {
    static const int sizes[fieldGridCount][3] = {
        {4, 4, 4}, {8, 8, 8}, {16, 16, 16}, {32, 32, 32}, {28, 28, 28}, {64, 64, 28},
    };
    for (int g = 0; g < fieldGridCount; g++)
        geometryState.fieldGrids[g] = createFieldGrid(sizes[g][0], sizes[g][1], sizes[g][2]);
}
