#include "geometry/polygonizer.h"

#include "geometry/field_batches.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

float fieldScale;

namespace {

constexpr float sampleBias = 0.00001f;  // added to every sampled field value

// Sets inside flags from the stored values of every sampled point.
void classifySamples(FieldGrid& grid, float level) {
    const int count = (grid.nx + 1) * (grid.ny + 1) * (grid.nz + 1);
    GridSample* s = grid.samples;
    uint8_t* flags = grid.insideFlags;
    for (int n = 0; n < count; n++) flags[n] = static_cast<uint8_t>(s[n].inside = s[n].value < level ? 1 : 0);
}

uint64_t word(const uint8_t* bytes) {
    uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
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
    uint8_t* flags = grid.insideFlags;
    const float sz = 2.0f / grid.nz;
    float z = -1.0f;
    for (int k = 0; k <= grid.nz; k++, z += sz) {
        if (slab) {
            slab(xs, columns, ys, rows, z, slabValues.data());
            for (int n = 0; n < columns * rows; n++, s++) {
                const float value = slabValues[n] + sampleBias;
                s->value = value;
                *flags++ = static_cast<uint8_t>(s->inside = value < level ? 1 : 0);
            }
            continue;
        }
        for (int j = 0; j < rows; j++) {
            for (int i = 0; i < columns; i++, s++) {
                const float value = f(xs[i], ys[j], z) + sampleBias;
                s->value = value;
                *flags++ = static_cast<uint8_t>(s->inside = value < level ? 1 : 0);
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
    const uint8_t* flags = grid.insideFlags;
    const float* xs = columnCoordinates.data();
    const float* ys = rowCoordinates.data();
    int next = mesh.firstVertex;
    const int limit = mesh.firstVertex + mesh.vertexCount - 1;
    float z = -1.0f;
    for (int k = 0; k <= nz; k++, z += sz) {
        for (int j = 0; j <= ny; j++) {
            const float y = ys[j];
            const int rowStart = k * slabStep + j * rowStep;
            const uint8_t* row = flags + rowStart;
            for (int i = 0; i <= nx; i++) {
                // Eight samples at once that all agree with their three neighbours
                // make no vertex. (Past the last row or slab the word reads the next
                // row or the spare slab: a false alarm at worst, never a miss.)
                while (i + 8 <= nx) {
                    const uint64_t here = word(row + i);
                    if ((here ^ word(row + i + 1)) | (here ^ word(row + i + rowStep)) |
                        (here ^ word(row + i + slabStep)))
                        break;
                    i += 8;
                }
                const int n = rowStart + i;
                const uint8_t inside = row[i];
                if (inside == row[i + 1] && inside == row[i + rowStep] && inside == row[i + slabStep]) continue;
                GridSample& s = samples[n];
                const float x = xs[i];
                const float va = s.value;
                const float d = level - va;
                if (i < nx && inside != row[i + 1]) {
                    if (next >= limit) return false;
                    s.edgeX = next;
                    makeVertex(next, n, x + d * sx / (samples[n + 1].value - va), y, z);
                    next++;
                }
                if (j < ny && inside != row[i + rowStep]) {
                    if (next >= limit) return false;
                    s.edgeY = next;
                    makeVertex(next, n, x, y + d * sy / (samples[n + rowStep].value - va), z);
                    next++;
                }
                if (k < nz && inside != row[i + slabStep]) {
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
    const int32_t* words = reinterpret_cast<const int32_t*>(grid.samples);
    const uint8_t* flags = grid.insideFlags;
    uint32_t* indices = mesh.indices;
    const int refuseAt = mesh.indexCapacity - 3;
    int written = 0;
    for (int k = 0; k < nz; k++) {
        for (int j = 0; j < ny; j++) {
            const int rowStart = k * slabStep + j * rowStep;
            const uint8_t* a = flags + rowStart;  // corners 0, 1: (i, j, k)
            const uint8_t* b = a + rowStep;       // corners 2, 3: (i, j + 1, k)
            const uint8_t* c = a + slabStep;      // corners 4, 5: (i, j, k + 1)
            const uint8_t* d = c + rowStep;       // corners 6, 7: (i, j + 1, k + 1)
            for (int i = 0; i < nx; i++) {
                // Eight cells at once whose 4 x 9 corner samples all agree make nothing.
                while (i + 8 <= nx) {
                    const uint64_t here = word(a + i);
                    if ((here ^ word(a + i + 1)) | (here ^ word(b + i)) | (here ^ word(b + i + 1)) |
                        (here ^ word(c + i)) | (here ^ word(c + i + 1)) | (here ^ word(d + i)) |
                        (here ^ word(d + i + 1)))
                        break;
                    i += 8;
                }
                if (i >= nx) break;
                const unsigned configuration = a[i] | a[i + 1] << 1 | b[i] << 2 | b[i + 1] << 3 | c[i] << 4 |
                                               c[i + 1] << 5 | d[i] << 6 | d[i + 1] << 7;
                if (configuration == 0 || configuration == 255) continue;
                const int32_t* cases = grid.cellCaseTable[configuration];
                const int32_t* corner = words + (rowStart + i) * sampleWords;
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
    runningSums(columnCoordinates, grid.nx);
    runningSums(rowCoordinates, grid.ny);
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
