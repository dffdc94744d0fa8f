#include "geometry/polygonizer.h"

#include "geometry/field_batches.h"

#include <cmath>
#include <vector>

float fieldScale;

namespace {

constexpr float sampleBias = 0.00001f;  // added to every sampled field value

// Sets inside flags from the stored values of every sampled point.
void classifySamples(FieldGrid& grid, float level) {
    const int count = (grid.nx + 1) * (grid.ny + 1) * (grid.nz + 1);
    GridSample* s = grid.samples;
    for (int n = 0; n < count; n++) s[n].inside = s[n].value < level ? 1 : 0;
}

// Scratch of the sampling pass, grown on first use: a grid polygonized once at
// start-up never allocates again when it is polygonized per frame.
std::vector<float> columnCoordinates, rowCoordinates, slabValues;

// Coordinates of one axis as the running single-precision sums -1, -1 + step, ...
void runningSums(std::vector<float>& out, int cells) {
    if (static_cast<int>(out.size()) < cells + 1) out.resize(cells + 1);
    const float step = 2.0f / cells;
    float a = -1.0f;
    for (int i = 0; i <= cells; i++, a += step) out[i] = a;
}

void sampleField(FieldGrid& grid, FieldFunction f, float level) {
    const int columns = grid.nx + 1, rows = grid.ny + 1;
    runningSums(columnCoordinates, grid.nx);
    runningSums(rowCoordinates, grid.ny);
    const float* xs = columnCoordinates.data();
    const float* ys = rowCoordinates.data();
    const FieldSlabFunction slab = fieldSlabFunction(f);
    if (slab && static_cast<int>(slabValues.size()) < columns * rows) slabValues.resize(columns * rows);
    GridSample* s = grid.samples;
    const float sz = 2.0f / grid.nz;
    float z = -1.0f;
    for (int k = 0; k <= grid.nz; k++, z += sz) {
        if (slab) {
            slab(xs, columns, ys, rows, z, slabValues.data());
            for (int n = 0; n < columns * rows; n++, s++) {
                const float value = slabValues[n] + sampleBias;
                s->value = value;
                s->inside = value < level ? 1 : 0;
            }
            continue;
        }
        for (int j = 0; j < rows; j++) {
            for (int i = 0; i < columns; i++, s++) {
                const float value = f(xs[i], ys[j], z) + sampleBias;
                s->value = value;
                s->inside = value < level ? 1 : 0;
            }
        }
    }
}

// Makes one vertex per crossing edge, parked in the edge's lower sample. Returns
// false when the mesh's slots run out. The coordinates are rebuilt by the same
// running sums as the sampling, so they are the very same floats.
template <typename MakeVertex>
bool makeEdgeVertices(FieldGrid& grid, const Mesh& mesh, float level, MakeVertex makeVertex) {
    const int nx = grid.nx, ny = grid.ny, nz = grid.nz;
    const float sx = 2.0f / nx, sy = 2.0f / ny, sz = 2.0f / nz;
    const int rowStep = nx + 1;
    const int slabStep = (nx + 1) * (ny + 1);
    GridSample* samples = grid.samples;
    int next = mesh.firstVertex;
    const int limit = mesh.firstVertex + mesh.vertexCount - 1;
    float z = -1.0f;
    for (int k = 0; k <= nz; k++, z += sz) {
        float y = -1.0f;
        for (int j = 0; j <= ny; j++, y += sy) {
            float x = -1.0f;
            int n = k * slabStep + j * rowStep;
            for (int i = 0; i <= nx; i++, x += sx, n++) {
                GridSample& s = samples[n];
                const float va = s.value;
                const float d = level - va;
                if (i < nx && s.inside != samples[n + 1].inside) {
                    if (next >= limit) return false;
                    s.edgeX = next;
                    makeVertex(next, n, x + d * sx / (samples[n + 1].value - va), y, z);
                    next++;
                }
                if (j < ny && s.inside != samples[n + rowStep].inside) {
                    if (next >= limit) return false;
                    s.edgeY = next;
                    makeVertex(next, n, x, y + d * sy / (samples[n + rowStep].value - va), z);
                    next++;
                }
                if (k < nz && s.inside != samples[n + slabStep].inside) {
                    if (next >= limit) return false;
                    s.edgeZ = next;
                    makeVertex(next, n, x, y, z + d * sz / (samples[n + slabStep].value - va));
                    next++;
                }
            }
        }
    }
    return true;
}

// Writes the triangles of every cell through the grid's resolved case table;
// returns the indices written, or -1 when the index array runs out.
int makeTriangles(const FieldGrid& grid, Mesh& mesh) {
    const int nx = grid.nx, ny = grid.ny, nz = grid.nz;
    const int rowStep = nx + 1;
    const int slabStep = (nx + 1) * (ny + 1);
    const GridSample* samples = grid.samples;
    const int32_t* words = reinterpret_cast<const int32_t*>(samples);
    uint32_t* indices = mesh.indices;
    const int refuseAt = mesh.indexCapacity - 3;
    int written = 0;
    for (int k = 0; k < nz; k++) {
        for (int j = 0; j < ny; j++) {
            const int row = k * slabStep + j * rowStep;
            const GridSample* s00 = samples + row;  // (i, j, k)
            const GridSample* s10 = s00 + rowStep;  // (i, j + 1, k)
            const GridSample* s01 = s00 + slabStep; // (i, j, k + 1)
            const GridSample* s11 = s10 + slabStep; // (i, j + 1, k + 1)
            // Inside bits of one column of four samples, at the corner bits of a
            // cell's x = 0 face (corners 0, 2, 4, 6); the x = 1 face is this << 1.
            unsigned column = s00[0].inside | s10[0].inside << 2 | s01[0].inside << 4 | s11[0].inside << 6;
            for (int i = 0; i < nx; i++) {
                const unsigned nextColumn =
                    s00[i + 1].inside | s10[i + 1].inside << 2 | s01[i + 1].inside << 4 | s11[i + 1].inside << 6;
                const unsigned configuration = column | nextColumn << 1;
                column = nextColumn;
                if (configuration == 0 || configuration == 255) continue;
                const int32_t* cases = grid.cellCaseTable[configuration];
                const int32_t* corner = words + (row + i) * sampleWords;
                for (int t = 0; t < cases[0]; t++) {
                    if (written >= refuseAt) return -1;
                    indices[written] = static_cast<uint32_t>(corner[cases[1 + 3 * t]]);
                    indices[written + 1] = static_cast<uint32_t>(corner[cases[2 + 3 * t]]);
                    indices[written + 2] = static_cast<uint32_t>(corner[cases[3 + 3 * t]]);
                    written += 3;
                }
            }
        }
    }
    return written;
}

void writeVertex(Vertex& v, float x, float y, float z, float gx, float gy, float gz) {
    const double k = 0.5 / std::sqrt(static_cast<double>(gx) * gx + static_cast<double>(gy) * gy +
                                     static_cast<double>(gz) * gz);
    v.texCoord[0] = x;
    v.texCoord[1] = y;
    v.position[0] = fieldScale * x;
    v.position[1] = fieldScale * y;
    v.position[2] = fieldScale * z;
    v.normal[0] = static_cast<float>(k * gx);
    v.normal[1] = static_cast<float>(k * gy);
    v.normal[2] = static_cast<float>(k * gz);
}

}  // namespace

void fieldVertex(int slot, FieldFunction f, float x, float y, float z) {
    const float step = 0.001f;
    float values[4];
    if (const FieldProbeFunction probe = fieldProbeFunction(f)) {
        probe(x, y, z, step, values);
    } else {
        values[0] = f(x, y, z);
        values[1] = f(x + step, y, z);
        values[2] = f(x, y + step, z);
        values[3] = f(x, y, z + step);
    }
    writeVertex(vertexBuffer[slot], x, y, z, values[0] - values[1], values[0] - values[2], values[0] - values[3]);
}

void gridVertex(int slot, const FieldGrid& grid, int s, float x, float y, float z) {
    const GridSample* samples = grid.samples;
    const float va = samples[s].value;
    const float gx = va - samples[s + 1].value;
    const float gy = va - samples[s + grid.nx + 1].value;
    const float gz = va - samples[s + (grid.nx + 1) * (grid.ny + 1)].value;
    writeVertex(vertexBuffer[slot], x, y, z, gx, gy, gz);
}

void polygonizeField(FieldGrid& grid, Mesh& mesh, FieldFunction f, float level, float p1, float p2, float p3,
                     float scale) {
    fieldP[0] = p1;
    fieldP[1] = p2;
    fieldP[2] = p3;
    fieldScale = scale;
    sampleField(grid, f, level);
    const bool fits = makeEdgeVertices(grid, mesh, level, [f](int slot, int, float x, float y, float z) {
        fieldVertex(slot, f, x, y, z);
    });
    const int written = fits ? makeTriangles(grid, mesh) : -1;
    mesh.indexCount = written < 0 ? 0 : written;
}

void polygonizeGrid(FieldGrid& grid, Mesh& mesh, float level, float scale) {
    fieldScale = scale;
    classifySamples(grid, level);
    const bool fits = makeEdgeVertices(grid, mesh, level, [&grid](int slot, int s, float x, float y, float z) {
        gridVertex(slot, grid, s, x, y, z);
    });
    const int written = fits ? makeTriangles(grid, mesh) : -1;
    mesh.indexCount = written < 0 ? 0 : written;
}

void scaleGrid(FieldGrid& grid, float factor) {
    const int count = (grid.nx + 1) * (grid.ny + 1) * (grid.nz + 1);
    for (int n = 0; n < count; n++) grid.samples[n].value *= factor;
}

void addFieldToGrid(FieldGrid& grid, FieldFunction f, float p1, float p2, float p3) {
    fieldP[0] = p1;
    fieldP[1] = p2;
    fieldP[2] = p3;
    const float sx = 2.0f / grid.nx, sy = 2.0f / grid.ny, sz = 2.0f / grid.nz;
    GridSample* s = grid.samples;
    float z = -1.0f;
    for (int k = 0; k <= grid.nz; k++, z += sz) {
        float y = -1.0f;
        for (int j = 0; j <= grid.ny; j++, y += sy) {
            float x = -1.0f;
            for (int i = 0; i <= grid.nx; i++, x += sx, s++) s->value += f(x, y, z);
        }
    }
}
