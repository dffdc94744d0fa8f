#include "geometry/case_tables.h"

#include "geometry/field_grid.h"
#include "geometry/state.h"

const uint8_t faceCorners[6][4] = {
    {3, 2, 1, 0},  // z = 0
    {6, 7, 4, 5},  // z = 1
    {1, 0, 5, 4},  // y = 0
    {2, 6, 0, 4},  // x = 0
    {7, 3, 5, 1},  // x = 1
    {7, 6, 3, 2},  // y = 1
};

const uint8_t faceEdges[6][4] = {
    {0, 1, 2, 3}, {4, 6, 5, 7}, {4, 9, 8, 0}, {8, 2, 6, 10}, {9, 5, 1, 11}, {3, 11, 10, 7},
};

// The ambiguous codes 6 and 9 (diagonal corners inside) always join the inside
// corners across the face, so both cells on a shared face agree.
const uint8_t faceCaseTable[16][4] = {
    {0xFF, 0xFF, 0xFF, 0xFF},  // 0
    {0, 2, 0xFF, 0xFF},        // 1
    {1, 0, 0xFF, 0xFF},        // 2
    {1, 2, 0xFF, 0xFF},        // 3
    {2, 3, 0xFF, 0xFF},        // 4
    {0, 3, 0xFF, 0xFF},        // 5
    {1, 3, 2, 0},              // 6
    {1, 3, 0xFF, 0xFF},        // 7
    {3, 1, 0xFF, 0xFF},        // 8
    {0, 1, 3, 2},              // 9
    {3, 0, 0xFF, 0xFF},        // 10
    {3, 2, 0xFF, 0xFF},        // 11
    {2, 1, 0xFF, 0xFF},        // 12
    {0, 1, 0xFF, 0xFF},        // 13
    {2, 0, 0xFF, 0xFF},        // 14
    {0xFF, 0xFF, 0xFF, 0xFF},  // 15
};

const uint8_t edgeCorners[12][2] = {
    {0, 1}, {1, 3}, {0, 2}, {2, 3}, {4, 5}, {5, 7}, {4, 6}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

const uint8_t edgeHolder[12][4] = {
    {0, 0, 0, 0}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 1},
    {0, 0, 1, 1}, {0, 1, 1, 0}, {0, 0, 0, 2}, {1, 0, 0, 2}, {0, 1, 0, 2}, {1, 1, 0, 2},
};

namespace {

constexpr int maxSegments = 12;  // six faces, at most two segments each

struct Segment {
    uint8_t from, to;  // cube edge numbers
};

int faceSegments(int configuration, Segment* segments) {
    int count = 0;
    for (int face = 0; face < 6; face++) {
        int code = 0;
        for (int n = 0; n < 4; n++) code = code * 2 + ((configuration >> faceCorners[face][n]) & 1);
        for (int s = 0; s < 4 && faceCaseTable[code][s] != 0xFF; s += 2) {
            segments[count].from = faceEdges[face][faceCaseTable[code][s]];
            segments[count].to = faceEdges[face][faceCaseTable[code][s + 1]];
            count++;
        }
    }
    return count;
}

}  // namespace

const uint8_t* cubeCase(int configuration) { return geometryState.cubeCaseBytes[configuration]; }

void deriveCubeCases() {
    for (int c = 0; c < 256; c++) {
        Segment segments[maxSegments];
        const int count = faceSegments(c, segments);

        // Chain the segments into closed loops: each step takes the first unused
        // segment leaving the current edge. loopStart[k] marks where a loop begins.
        bool used[maxSegments] = {};
        uint8_t chain[maxSegments];
        bool loopStart[maxSegments + 1] = {};
        int chained = 0;
        int start = count > 0 ? segments[0].from : 0;
        int current = start;
        loopStart[0] = true;
        for (int step = 0; step < count; step++) {
            int next = -1;
            for (int s = 0; s < count; s++) {
                if (!used[s] && segments[s].from == current) {
                    next = s;
                    break;
                }
            }
            if (next < 0) break;  // cannot happen with consistent face rules
            used[next] = true;
            chain[chained++] = static_cast<uint8_t>(current);
            current = segments[next].to;
            if (current == start) {
                for (int s = 0; s < count; s++) {
                    if (!used[s]) {
                        start = current = segments[s].from;
                        break;
                    }
                }
                loopStart[chained] = true;
            }
        }

        // Fan each loop (a0 .. a(m-1)) from its first edge against the loop direction.
        uint8_t* row = geometryState.cubeCaseBytes[c];
        int triangles = 0;
        for (int first = 0; first < chained;) {
            int end = first + 1;
            while (end < chained && !loopStart[end]) end++;
            for (int k = first + 2; k < end && triangles < 5; k++) {
                row[1 + 3 * triangles] = chain[first];
                row[2 + 3 * triangles] = chain[k];
                row[3 + 3 * triangles] = chain[k - 1];
                triangles++;
            }
            first = end;
        }
        row[0] = static_cast<uint8_t>(triangles);
    }
}

void buildCaseTables() {
    deriveCubeCases();
    createFieldGrids();
}
