#include "geometry/polygonizer.h"

#include "geometry/field_batches.h"
#include "geometry/state.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr float sampleBias = 0.00001f;  // added to every sampled field value

// Eight flag bytes as one word: byte b of the word is the flag at bytes + b.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "flag words are read little-endian");
uint64_t word(const uint8_t* bytes) {
    uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}
constexpr uint64_t byteHighBits = 0x8080808080808080u;
// The high bit of every byte of w that is 0.
uint64_t zeroBytes(uint64_t w) {
    constexpr uint64_t low7 = 0x7f7f7f7f7f7f7f7fu;
    return ~(((w & low7) + low7) | w | low7);
}
// The high bits of the first count bytes (all eight for count >= 8).
uint64_t firstBytes(int count) { return count >= 8 ? byteHighBits : byteHighBits & ((uint64_t{1} << 8 * count) - 1); }
// Byte number of the lowest high bit in bits (not 0).
int lowestByte(uint64_t bits) { return __builtin_ctzll(bits) >> 3; }

// The sample coordinates and the slab values are scratch in geometry/state.h
// (gridColumnXs, ...), grown on first use: a grid polygonized once at start-up never
// allocates again when it is polygonized per frame.

// Coordinates of one axis as the running single-precision sums -1, -1 + step, ...
// (the same floats as a sum carried along the row, restarted for every row).
void runningSums(std::vector<float>& out, int cells) {
    if (static_cast<int>(out.size()) < cells + 1) out.resize(cells + 1);
    const float step = 2.0f / cells;
    float a = -1.0f;
    for (int i = 0; i <= cells; i++, a += step) out[i] = a;
}

// One polygonization. The three passes (sampling, edge vertices, triangles) run
// slab by slab, each one slab behind the one it depends on: the vertices of slab k
// need the samples of slab k + 1, the triangles of cell slab k the vertices of
// slab k + 1. Every pass still visits its items in the order of a whole pass, so
// vertex numbers and indices come out exactly as pass after pass, and the data
// stays in cache. After a failure the later passes stop, the earlier ones go on,
// so the grid and the vertex slots end as they would after whole passes.
class Polygonization {
public:
    Polygonization(FieldGrid& grid, Mesh& mesh, float level)
        : grid_(grid),
          mesh_(mesh),
          level_(level),
          rowStep_(grid.nx + 1),
          slabStep_((grid.nx + 1) * (grid.ny + 1)),
          next_(mesh.firstVertex),
          limit_(mesh.firstVertex + mesh.vertexCount - 1),
          refuseAt_(mesh.indexCapacity - 3) {
        runningSums(geometryState.gridColumnXs, grid.nx);
        runningSums(geometryState.gridRowYs, grid.ny);
        runningSums(geometryState.gridSlabZs, grid.nz);
    }

    // sampleSlab(k) fills the values and inside flags of slab k; makeVertex(slot,
    // sample, axis, i, j, k, x, y, z) makes a vertex on the edge along axis from
    // sample number sample = (i, j, k).
    template <typename SampleSlab, typename MakeVertex>
    void run(SampleSlab sampleSlab, MakeVertex makeVertex) {
        const int nz = grid_.nz;
        for (int k = 0; k <= nz + 2; k++) {
            if (k <= nz) sampleSlab(k);
            if (k >= 1 && k - 1 <= nz && !vertexFailed_) vertexFailed_ = !makeSlabVertices(k - 1, makeVertex);
            if (k >= 2 && k - 2 < nz && !vertexFailed_ && !triangleFailed_) triangleFailed_ = !makeSlabTriangles(k - 2);
        }
        mesh_.indexCount = vertexFailed_ || triangleFailed_ ? 0 : written_;
    }

private:
    // One vertex per crossing edge of slab k, parked in the edge's lower sample;
    // false when the mesh's slots run out.
    template <typename MakeVertex>
    bool makeSlabVertices(int k, MakeVertex& makeVertex) {
        const int nx = grid_.nx, ny = grid_.ny, nz = grid_.nz;
        const float sx = 2.0f / nx, sy = 2.0f / ny, sz = 2.0f / nz;
        const int rowStep = rowStep_, slabStep = slabStep_;
        GridSample* samples = grid_.samples;
        const float* xs = geometryState.gridColumnXs.data();
        const float z = geometryState.gridSlabZs[k];
        for (int j = 0; j <= ny; j++) {
            const float y = geometryState.gridRowYs[j];
            const int rowStart = k * slabStep + j * rowStep;
            const uint8_t* row = grid_.insideFlags + rowStart;
            // Per sample the crossings toward +x (bit 0), +y (1) and +z (2), eight
            // samples a word; none past the last row or slab (the words read the
            // next row or the spare slab there).
            const uint64_t yCrossings = j < ny ? ~uint64_t{0} : 0, zCrossings = k < nz ? ~uint64_t{0} : 0;
            for (int first = 0; first <= nx; first += 8) {
                const uint64_t here = word(row + first);
                const uint64_t crossings = (here ^ word(row + first + 1)) |
                                           ((here ^ word(row + first + rowStep)) & yCrossings) << 1 |
                                           ((here ^ word(row + first + slabStep)) & zCrossings) << 2;
                for (uint64_t pending = ~zeroBytes(crossings) & firstBytes(nx + 1 - first); pending;
                     pending &= pending - 1) {
                    const int b = lowestByte(pending), i = first + b;
                    const unsigned crossing = static_cast<unsigned>(crossings >> 8 * b);
                    const int n = rowStart + i;
                    GridSample& s = samples[n];
                    const float x = xs[i];
                    const float va = s.value;
                    const float d = level_ - va;
                    if (i < nx && crossing & 1) {
                        if (next_ >= limit_) return false;
                        s.edgeX = next_;
                        makeVertex(next_++, n, 0, i, j, k, x + d * sx / (samples[n + 1].value - va), y, z);
                    }
                    if (crossing & 2) {
                        if (next_ >= limit_) return false;
                        s.edgeY = next_;
                        makeVertex(next_++, n, 1, i, j, k, x, y + d * sy / (samples[n + rowStep].value - va), z);
                    }
                    if (crossing & 4) {
                        if (next_ >= limit_) return false;
                        s.edgeZ = next_;
                        makeVertex(next_++, n, 2, i, j, k, x, y, z + d * sz / (samples[n + slabStep].value - va));
                    }
                }
            }
        }
        return true;
    }

    // The triangles of the cells of slab k through the grid's resolved case table;
    // false when the index array runs out.
    bool makeSlabTriangles(int k) {
        const int nx = grid_.nx, ny = grid_.ny;
        const int32_t* words = reinterpret_cast<const int32_t*>(grid_.samples);
        uint32_t* indices = mesh_.indices;
        for (int j = 0; j < ny; j++) {
            const int rowStart = k * slabStep_ + j * rowStep_;
            const uint8_t* a = grid_.insideFlags + rowStart;  // corners 0, 1: (i, j, k)
            const uint8_t* b = a + rowStep_;                  // corners 2, 3: (i, j + 1, k)
            const uint8_t* c = a + slabStep_;                 // corners 4, 5: (i, j, k + 1)
            const uint8_t* d = c + rowStep_;                  // corners 6, 7: (i, j + 1, k + 1)
            // Eight cells a word: byte b of configurations is cell first + b's
            // configuration; only cells with corners on both sides make triangles.
            for (int first = 0; first < nx; first += 8) {
                const uint64_t configurations =
                    word(a + first) | word(a + first + 1) << 1 | word(b + first) << 2 | word(b + first + 1) << 3 |
                    word(c + first) << 4 | word(c + first + 1) << 5 | word(d + first) << 6 | word(d + first + 1) << 7;
                for (uint64_t pending =
                         ~(zeroBytes(configurations) | zeroBytes(~configurations)) & firstBytes(nx - first);
                     pending; pending &= pending - 1) {
                    const int cell = lowestByte(pending);
                    const unsigned configuration = static_cast<unsigned>(configurations >> 8 * cell) & 255;
                    const int32_t* cases = grid_.cellCaseTable[configuration];
                    const int32_t* corner = words + (rowStart + first + cell) * sampleWords;
                    for (int t = 0; t < cases[0]; t++) {
                        if (written_ >= refuseAt_) return false;
                        indices[written_] = static_cast<uint32_t>(corner[cases[1 + 3 * t]]);
                        indices[written_ + 1] = static_cast<uint32_t>(corner[cases[2 + 3 * t]]);
                        indices[written_ + 2] = static_cast<uint32_t>(corner[cases[3 + 3 * t]]);
                        written_ += 3;
                    }
                }
            }
        }
        return true;
    }

    FieldGrid& grid_;
    Mesh& mesh_;
    const float level_;
    const int rowStep_, slabStep_;
    int next_;            // next vertex slot
    const int limit_;     // a vertex is refused at this slot: at most vertexCount - 1 fit
    const int refuseAt_;  // a triangle is refused once this many indices are written
    int written_ = 0;
    bool vertexFailed_ = false, triangleFailed_ = false;
};

// Samples f over slab k (through its slab form when it has one), adds the bias and
// sets the inside flags.
void sampleFieldSlab(FieldGrid& grid, FieldFunction f, const FieldParameters& p, FieldSlabFunction slab, float level,
                     int k) {
    const int columns = grid.nx + 1, rows = grid.ny + 1;
    const int start = k * columns * rows;
    GridSample* s = grid.samples + start;
    uint8_t* flags = grid.insideFlags + start;
    const float* xs = geometryState.gridColumnXs.data();
    const float* ys = geometryState.gridRowYs.data();
    const float z = geometryState.gridSlabZs[k];
    if (slab) {
        if (static_cast<int>(geometryState.gridSlabValues.size()) < columns * rows)
            geometryState.gridSlabValues.resize(columns * rows);
        const float* values = geometryState.gridSlabValues.data();  // held here: the flag bytes may alias
        slab(p, xs, columns, ys, rows, z, geometryState.gridSlabValues.data());
        for (int n = 0; n < columns * rows; n++) {
            const float value = values[n] + sampleBias;
            const int32_t inside = value < level ? 1 : 0;
            s[n].value = value;
            s[n].inside = inside;
            flags[n] = static_cast<uint8_t>(inside);
        }
        return;
    }
    for (int j = 0, n = 0; j < rows; j++) {
        for (int i = 0; i < columns; i++, n++) {
            const float value = f(p, xs[i], ys[j], z) + sampleBias;
            s[n].value = value;
            flags[n] = static_cast<uint8_t>(s[n].inside = value < level ? 1 : 0);
        }
    }
}

// Inside flags of slab k from the stored values.
void classifySlab(FieldGrid& grid, float level, int k) {
    const int count = (grid.nx + 1) * (grid.ny + 1);
    GridSample* s = grid.samples + k * count;
    uint8_t* flags = grid.insideFlags + k * count;
    for (int n = 0; n < count; n++) flags[n] = static_cast<uint8_t>(s[n].inside = s[n].value < level ? 1 : 0);
}

// The normal half a unit along the differences (gx, gy, gz); a flat spot gets a
// zero normal, never NaN.
void normalOf(float gx, float gy, float gz, float& nx, float& ny, float& nz) {
    const double length =
        std::sqrt(static_cast<double>(gx) * gx + static_cast<double>(gy) * gy + static_cast<double>(gz) * gz);
    const double k = length > 0 ? 0.5 / length : 0.0;
    nx = static_cast<float>(k * gx);
    ny = static_cast<float>(k * gy);
    nz = static_cast<float>(k * gz);
}

void writePlace(Vertex& v, float scale, float x, float y, float z) {
    v.texCoord[0] = x;
    v.texCoord[1] = y;
    v.position[0] = scale * x;
    v.position[1] = scale * y;
    v.position[2] = scale * z;
}

void writeVertex(Vertex& v, float scale, float x, float y, float z, float gx, float gy, float gz) {
    writePlace(v, scale, x, y, z);
    normalOf(gx, gy, gz, v.normal[0], v.normal[1], v.normal[2]);
}

// Normals of a polygonization wait here as differences and are taken a batch at a
// time, so that the square roots and divisions vectorise; each is the one
// writeVertex takes. flush before the vertex buffer is read.
class NormalBatch {
public:
    void add(int slot, float gx, float gy, float gz) {
        slots_[count_] = slot;
        gx_[count_] = gx;
        gy_[count_] = gy;
        gz_[count_] = gz;
        if (++count_ == size) flush();
    }
    void flush() {
        float nx[size], ny[size], nz[size];
        int n = 0;
#ifdef __SSE2__
        // normalOf two at a time, the same operations in the same order.
        for (; n + 2 <= count_; n += 2) {
            const __m128d x =
                _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(gx_ + n))));
            const __m128d y =
                _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(gy_ + n))));
            const __m128d z =
                _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(gz_ + n))));
            const __m128d length =
                _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z)));
            const __m128d positive = _mm_cmpgt_pd(length, _mm_setzero_pd());
            // 0.5 / length where positive, else 0 (dividing by 1 there, so nothing traps)
            const __m128d divisor = _mm_or_pd(_mm_and_pd(positive, length), _mm_andnot_pd(positive, _mm_set1_pd(1.0)));
            const __m128d k = _mm_and_pd(positive, _mm_div_pd(_mm_set1_pd(0.5), divisor));
            alignas(16) float out[3][4];
            _mm_store_ps(out[0], _mm_cvtpd_ps(_mm_mul_pd(k, x)));
            _mm_store_ps(out[1], _mm_cvtpd_ps(_mm_mul_pd(k, y)));
            _mm_store_ps(out[2], _mm_cvtpd_ps(_mm_mul_pd(k, z)));
            for (int lane = 0; lane < 2; lane++) {
                nx[n + lane] = out[0][lane];
                ny[n + lane] = out[1][lane];
                nz[n + lane] = out[2][lane];
            }
        }
#endif
        for (; n < count_; n++) normalOf(gx_[n], gy_[n], gz_[n], nx[n], ny[n], nz[n]);
        for (int n = 0; n < count_; n++) {
            Vertex& v = geometryState.vertexBuffer[slots_[n]];
            v.normal[0] = nx[n];
            v.normal[1] = ny[n];
            v.normal[2] = nz[n];
        }
        count_ = 0;
    }

private:
    static constexpr int size = 64;
    int count_ = 0;
    int slots_[size];
    float gx_[size], gy_[size], gz_[size];
};

}  // namespace

// f itself at the four probe points: the reference the batched forms are held to.
void fieldVertex(int slot, FieldFunction f, const FieldParameters& parameters, float scale, float x, float y, float z) {
    const float step = 0.001f;
    const float v0 = f(parameters, x, y, z);
    writeVertex(geometryState.vertexBuffer[slot], scale, x, y, z, v0 - f(parameters, x + step, y, z),
                v0 - f(parameters, x, y + step, z), v0 - f(parameters, x, y, z + step));
}

namespace {

// Differences toward the +x, +y, +z neighbours of sample s.
void gridDifferences(const FieldGrid& grid, int s, float& gx, float& gy, float& gz) {
    const GridSample* samples = grid.samples;
    const float va = samples[s].value;
    gx = va - samples[s + 1].value;
    gy = va - samples[s + grid.nx + 1].value;
    gz = va - samples[s + (grid.nx + 1) * (grid.ny + 1)].value;
}

}  // namespace

void gridVertex(int slot, const FieldGrid& grid, int s, float scale, float x, float y, float z) {
    float gx, gy, gz;
    gridDifferences(grid, s, gx, gy, gz);
    writeVertex(geometryState.vertexBuffer[slot], scale, x, y, z, gx, gy, gz);
}

void polygonizeField(FieldGrid& grid, Mesh& mesh, FieldFunction f, float level, const FieldParameters& parameters,
                     float scale) {
    const FieldParameters p = parameters;  // a copy: nothing the polygonization writes can alias it
    const FieldSlabFunction slab = fieldSlabFunction(f);
    Polygonization polygonization(grid, mesh, level);  // sets the grid coordinates the probes read
    const FieldEdgeProbeFunction edgeProbe = startFieldEdgeProbes(f, grid.nx + 1, grid.ny + 1);
    const auto sample = [&](int k) { sampleFieldSlab(grid, f, p, slab, level, k); };
    if (edgeProbe) {
        NormalBatch normals;
        polygonization.run(sample, [edgeProbe, &p, scale, &normals](int slot, int, int axis, int i, int j, int k,
                                                                    float x, float y, float z) {
            float values[4];
            edgeProbe(p, axis, i, j, k, x, y, z, values);
            writePlace(geometryState.vertexBuffer[slot], scale, x, y, z);
            normals.add(slot, values[0] - values[1], values[0] - values[2], values[0] - values[3]);
        });
        normals.flush();
    } else {
        polygonization.run(sample, [f, &p, scale](int slot, int, int, int, int, int, float x, float y, float z) {
            fieldVertex(slot, f, p, scale, x, y, z);
        });
    }
}

void polygonizeGrid(FieldGrid& grid, Mesh& mesh, float level, float scale) {
    NormalBatch normals;
    Polygonization(grid, mesh, level)
        .run([&](int k) { classifySlab(grid, level, k); },
             [&](int slot, int s, int, int, int, int, float x, float y, float z) {
                 float gx, gy, gz;
                 gridDifferences(grid, s, gx, gy, gz);
                 writePlace(geometryState.vertexBuffer[slot], scale, x, y, z);
                 normals.add(slot, gx, gy, gz);
             });
    normals.flush();
}

void scaleGrid(FieldGrid& grid, float factor) {
    const int count = (grid.nx + 1) * (grid.ny + 1) * (grid.nz + 1);
    for (int n = 0; n < count; n++) grid.samples[n].value *= factor;
}

void addFieldToGrid(FieldGrid& grid, FieldFunction f, const FieldParameters& parameters) {
    const FieldParameters p = parameters;
    const float sx = 2.0f / grid.nx, sy = 2.0f / grid.ny, sz = 2.0f / grid.nz;
    GridSample* s = grid.samples;
    float z = -1.0f;
    for (int k = 0; k <= grid.nz; k++, z += sz) {
        float y = -1.0f;
        for (int j = 0; j <= grid.ny; j++, y += sy) {
            float x = -1.0f;
            for (int i = 0; i <= grid.nx; i++, x += sx, s++) s->value += f(p, x, y, z);
        }
    }
}
