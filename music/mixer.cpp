// Mixing voices 0..63 into the float mix buffer: linear interpolation, runs up
// to the next loop boundary or ramp end worked out once per run, 128-frame
// volume ramps, and the 16-bit conversion of a finished block.
#include "music/mixer.h"
#include "music/state.h"

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight frames per pass with AVX2 where the processor has it, chosen at run time.
// Not on Windows: its 64-bit ABI cannot realign the stack for 32-byte spills.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define MIX_AVX2 1
#include <immintrin.h>
#endif

namespace {

constexpr int64_t one = int64_t(1) << 32;          // one frame in 32.32
constexpr float fracScale = 1.0f / 2147483648.0f;  // top 31 bits of the fraction to 0..1

inline float interpolate(const int16_t* data, uint64_t position) {
    const uint32_t i = static_cast<uint32_t>(position >> 32);
    const float a = data[i];
    const float t = static_cast<float>(static_cast<uint32_t>(position) >> 1) * fracScale;
    return a + t * (data[i + 1] - a);
}

inline int32_t pair(const int16_t* data, uint64_t position) {
    int32_t v;
    std::memcpy(&v, data + static_cast<uint32_t>(position >> 32), 4);
    return v;
}

// Frames until a run of `step` covers `distance` (both 32.32, distance > 0).
// Distances below 2^24 frames use the 8.24 division; whenever the distance is
// above 0 the run advances at least one frame, so the boundary is always reached.
uint64_t framesToBoundary(uint64_t distance, uint64_t step) {
    if ((distance >> 32) < (uint64_t(1) << 24)) {
        const uint64_t d = distance >> 8;
        const uint64_t s = step >> 8;  // stepInt * 2^24 + stepFrac / 256
        if (s != 0) {
            uint64_t frames = d / s + (d % s != 0);
            return frames == 0 ? 1 : frames;
        }
    }
    return distance / step + (distance % step != 0);
}

// How the two sides of a plain run relate. Most voices sound centred (equal
// gains: one division serves both sides) or hard to one side: a side at gain 0
// adds s x 0 / 255, which is a zero with the sign of s, the sign bit of s alone.
enum Sides { SIDES_EQUAL, SIDES_LEFT_ONLY, SIDES_RIGHT_ONLY, SIDES_BOTH };

#if defined(__SSE2__)
// Each side's values for the frames in s's lanes, as the scalar frame works them out.
template <int sides>
inline void sideValues(__m128 s, __m128 gl, __m128 gr, __m128& left, __m128& right) {
    const __m128 full = _mm_set1_ps(255.0f);
    const __m128 sign = _mm_set1_ps(-0.0f);
    left = sides == SIDES_RIGHT_ONLY ? _mm_and_ps(s, sign) : _mm_div_ps(_mm_mul_ps(s, gl), full);
    right = sides == SIDES_EQUAL       ? left
            : sides == SIDES_LEFT_ONLY ? _mm_and_ps(s, sign)
                                       : _mm_div_ps(_mm_mul_ps(s, gr), full);
}
#endif

#if defined(MIX_AVX2)
bool hasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return has;
}

template <int sides>
__attribute__((target("avx2"))) inline void sideValues(__m256 s, __m256 gl, __m256 gr, __m256& left, __m256& right) {
    const __m256 full = _mm256_set1_ps(255.0f);
    const __m256 sign = _mm256_set1_ps(-0.0f);
    left = sides == SIDES_RIGHT_ONLY ? _mm256_and_ps(s, sign) : _mm256_div_ps(_mm256_mul_ps(s, gl), full);
    right = sides == SIDES_EQUAL       ? left
            : sides == SIDES_LEFT_ONLY ? _mm256_and_ps(s, sign)
                                       : _mm256_div_ps(_mm256_mul_ps(s, gr), full);
}

// Passes of eight frames; returns the frames done (a multiple of 8), p and out
// moved past them.
template <int sides>
__attribute__((target("avx2"))) int32_t mixEights(const int16_t* data, uint64_t& p, uint64_t delta, float*& out,
                                                  int32_t n, float gl, float gr) {
    const int32_t passes = n / 8;
    const __m256 left = _mm256_set1_ps(gl), right = _mm256_set1_ps(gr);
    const __m256 scale = _mm256_set1_ps(fracScale);
    // The positions of frames 0-3 and 4-7 of a pass also as 64-bit lanes, for
    // the fractions.
    __m256i firstFour = _mm256_setr_epi64x(static_cast<int64_t>(p), static_cast<int64_t>(p + delta),
                                           static_cast<int64_t>(p + 2 * delta), static_cast<int64_t>(p + 3 * delta));
    __m256i lastFour = _mm256_add_epi64(firstFour, _mm256_set1_epi64x(static_cast<int64_t>(4 * delta)));
    const __m256i advance = _mm256_set1_epi64x(static_cast<int64_t>(8 * delta));
    float* o = out;
    uint64_t q = p;
    for (int32_t k = 0; k < passes; ++k) {
        const uint64_t p0 = q, p1 = p0 + delta, p2 = p1 + delta, p3 = p2 + delta, p4 = p3 + delta, p5 = p4 + delta,
                       p6 = p5 + delta, p7 = p6 + delta;
        q = p7 + delta;
        // Lanes hold frames 0, 1, 4, 5 | 2, 3, 6, 7, so that the unpacks of the
        // two sides give frames 0-3 and 4-7 in order; data[i] in the low and
        // data[i + 1] in the high half of each lane.
        const __m256i both = _mm256_setr_epi32(pair(data, p0), pair(data, p1), pair(data, p4), pair(data, p5),
                                               pair(data, p2), pair(data, p3), pair(data, p6), pair(data, p7));
        const __m256i lows = _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(firstFour), _mm256_castsi256_ps(lastFour), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i fractions = _mm256_srli_epi32(lows, 1);
        firstFour = _mm256_add_epi64(firstFour, advance);
        lastFour = _mm256_add_epi64(lastFour, advance);
        const __m256 a = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_slli_epi32(both, 16), 16));
        const __m256 b = _mm256_cvtepi32_ps(_mm256_srai_epi32(both, 16));
        const __m256 t = _mm256_mul_ps(_mm256_cvtepi32_ps(fractions), scale);
        const __m256 s = _mm256_add_ps(a, _mm256_mul_ps(t, _mm256_sub_ps(b, a)));
        __m256 l, r;
        sideValues<sides>(s, left, right, l, r);
        _mm256_storeu_ps(o, _mm256_add_ps(_mm256_loadu_ps(o), _mm256_unpacklo_ps(l, r)));
        _mm256_storeu_ps(o + 8, _mm256_add_ps(_mm256_loadu_ps(o + 8), _mm256_unpackhi_ps(l, r)));
        o += 16;
    }
    p = q;
    out = o;
    return 8 * passes;
}
#endif

// Adds n frames without a ramp, each side s x gain / 255 (gains are the voice's
// integer gains), and moves p on. Eight frames per pass with AVX2, four with
// SSE2 (each lane computes exactly what the scalar frame does), then two per
// pass, then a last odd frame alone.
template <int sides>
void mixPlainRun(const int16_t* data, uint64_t& p, uint64_t delta, float* out, int32_t n, float gl, float gr) {
    int32_t i = 0;
#if defined(MIX_AVX2)
    if (hasAvx2()) i = mixEights<sides>(data, p, delta, out, n, gl, gr);
#endif
#if defined(__SSE2__)
    const __m128 left = _mm_set1_ps(gl), right = _mm_set1_ps(gr);
    const __m128 scale = _mm_set1_ps(fracScale);
    // The positions of frames 0-1 and 2-3 of a pass also as 64-bit lanes, for the fractions.
    __m128i firstTwo = _mm_set_epi64x(static_cast<int64_t>(p + delta), static_cast<int64_t>(p));
    __m128i lastTwo = _mm_add_epi64(firstTwo, _mm_set1_epi64x(static_cast<int64_t>(2 * delta)));
    const __m128i advance = _mm_set1_epi64x(static_cast<int64_t>(4 * delta));
    for (; i + 3 < n; i += 4) {
        const uint64_t p0 = p, p1 = p0 + delta, p2 = p1 + delta, p3 = p2 + delta;
        p = p3 + delta;
        // data[i] in the low and data[i + 1] in the high half of each lane.
        const __m128i both = _mm_setr_epi32(pair(data, p0), pair(data, p1), pair(data, p2), pair(data, p3));
        const __m128i lows = _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(firstTwo), _mm_castsi128_ps(lastTwo), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i fractions = _mm_srli_epi32(lows, 1);
        firstTwo = _mm_add_epi64(firstTwo, advance);
        lastTwo = _mm_add_epi64(lastTwo, advance);
        const __m128 a = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(both, 16), 16));
        const __m128 b = _mm_cvtepi32_ps(_mm_srai_epi32(both, 16));
        const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(fractions), scale);
        const __m128 s = _mm_add_ps(a, _mm_mul_ps(t, _mm_sub_ps(b, a)));
        __m128 l, r;
        sideValues<sides>(s, left, right, l, r);
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_unpacklo_ps(l, r)));
        _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_unpackhi_ps(l, r)));
        out += 8;
    }
#endif
    for (; i + 1 < n; i += 2) {
        const float s0 = interpolate(data, p);
        p += delta;
        const float s1 = interpolate(data, p);
        p += delta;
        out[0] += s0 * gl / 255.0f;
        out[1] += s0 * gr / 255.0f;
        out[2] += s1 * gl / 255.0f;
        out[3] += s1 * gr / 255.0f;
        out += 4;
    }
    if (i < n) {
        const float s = interpolate(data, p);
        p += delta;
        out[0] += s * gl / 255.0f;
        out[1] += s * gr / 255.0f;
    }
}

// Returns the new position.
template <int sign>
int64_t mixPlain(const int16_t* data, int64_t position, uint64_t step, float* out, int32_t n, float gl, float gr) {
    uint64_t p = static_cast<uint64_t>(position);
    const uint64_t delta = sign > 0 ? step : uint64_t(0) - step;
    // A silent voice (one a newer note displaced, after its ramp) adds nothing;
    // it only moves on, exactly as n single steps would move it.
    if (gl == 0.0f && gr == 0.0f) return static_cast<int64_t>(p + static_cast<uint64_t>(n) * delta);
    if (gl == gr)
        mixPlainRun<SIDES_EQUAL>(data, p, delta, out, n, gl, gr);
    else if (gr == 0.0f)
        mixPlainRun<SIDES_LEFT_ONLY>(data, p, delta, out, n, gl, gr);
    else if (gl == 0.0f)
        mixPlainRun<SIDES_RIGHT_ONLY>(data, p, delta, out, n, gl, gr);
    else
        mixPlainRun<SIDES_BOTH>(data, p, delta, out, n, gl, gr);
    return static_cast<int64_t>(p);
}

template <int sign>
int64_t mixRamp(const int16_t* data, int64_t position, uint64_t step, float* out, int32_t n, float& gl, float& gr,
                float stepLeft, float stepRight) {
    uint64_t p = static_cast<uint64_t>(position);
    const uint64_t delta = sign > 0 ? step : uint64_t(0) - step;
    for (int32_t i = 0; i < n; ++i) {
        const float s = interpolate(data, p);
        p += delta;
        out[0] += s * gl;
        out[1] += s * gr;
        gl += stepLeft;
        gr += stepRight;
        out += 2;
    }
    return static_cast<int64_t>(p);
}

// After a run that reached the boundary: wrap, reflect, or stop the voice.
void crossBoundary(Voice& v, int64_t& position) {
    const Sample* s = v.sample;
    const int64_t start = static_cast<int64_t>(s->loopStart) << 32;
    const int64_t end = static_cast<int64_t>(s->loopStart + s->loopLength) << 32;
    const int64_t length = static_cast<int64_t>(s->loopLength) << 32;
    if (s->loopMode == LOOP_FORWARD) {
        // Subtract the loop length until the integer part is below the loop end.
        const int64_t whole = position >> 32;
        const int64_t loopEnd = static_cast<int64_t>(s->loopStart) + s->loopLength;
        if (whole >= loopEnd) position -= ((whole - loopEnd) / s->loopLength + 1) * s->loopLength * one;
    } else if (s->loopMode == LOOP_PINGPONG) {
        // An overshoot of more than two loop lengths (only at steps far above the
        // loop length) folds first, so that two reflections always land inside.
        if (v.direction == DIRECTION_FORWARD) {
            if (position - end >= 2 * length) position = end + (position - end) % (2 * length);
            position = 2 * end - position - 1;
            v.direction = DIRECTION_BACKWARD;
            if ((position >> 32) < static_cast<int64_t>(s->loopStart)) {
                position = 2 * start - position - 1;
                v.direction = DIRECTION_FORWARD;
            }
        } else {
            if (start - position >= 2 * length) position = start - (start - position) % (2 * length);
            position = 2 * start - position - 1;
            v.direction = DIRECTION_FORWARD;
            if ((position >> 32) >= static_cast<int64_t>(s->loopStart) + s->loopLength) {
                position = 2 * end - position - 1;
                v.direction = DIRECTION_BACKWARD;
            }
        }
    } else {
        v.sample = nullptr;
        position = 0;
    }
}

void mixVoice(Voice& v, float* out, int32_t frames) {
    const int32_t rampFrames = musicSetup.rampFrames;
    const float inverseRampFrames = musicSetup.inverseRampFrames;
    int64_t position = static_cast<int64_t>(static_cast<int32_t>(v.positionInt)) * one + v.positionFrac;
    const uint64_t step = static_cast<uint64_t>(v.stepInt) << 32 | v.stepFrac;
    int32_t outstanding = frames;
    while (outstanding > 0 && v.sample) {
        const Sample* s = v.sample;
        if (!s->data) {  // nothing to read: a sample of length 0 ends at once
            v.sample = nullptr;
            position = 0;
            break;
        }
        const bool forward = v.direction != DIRECTION_BACKWARD;
        const int64_t start = static_cast<int64_t>(s->loopStart) << 32;
        const int64_t end = static_cast<int64_t>(s->loopStart + s->loopLength) << 32;
        // 1. The run up to the boundary.
        int32_t remaining = outstanding;
        bool boundaryReached = false;
        const int64_t distance = forward ? end - position : position - start;
        if (distance <= 0) {
            remaining = 0;  // standing on (or past) the boundary
            boundaryReached = true;
        } else if (step != 0) {  // a voice that does not move is not limited
            const uint64_t toBoundary = framesToBoundary(static_cast<uint64_t>(distance), step);
            if (toBoundary <= static_cast<uint64_t>(remaining)) {
                remaining = static_cast<int32_t>(toBoundary);
                boundaryReached = true;
            }
        }
        const int32_t runFrames = remaining;
        // 2. The ramp decision.
        float stepLeft = 0, stepRight = 0;
        bool ramping;
        if (v.rampFramesLeft > 0 && v.leftGain == v.lastLeftGain && v.rightGain == v.lastRightGain) {
            stepLeft = v.leftRampStep;
            stepRight = v.rightRampStep;
            ramping = true;
        } else {
            v.lastLeftGain = v.leftGain;
            v.lastRightGain = v.rightGain;
            if (v.leftGain != v.currentLeft / 256) {
                v.leftRampStep = static_cast<float>(v.leftGain - v.currentLeft / 256) / 255 * inverseRampFrames;
                stepLeft = v.leftRampStep;
                v.rampFramesLeft = rampFrames;
            }
            if (v.rightGain != v.currentRight / 256) {
                v.rightRampStep = static_cast<float>(v.rightGain - v.currentRight / 256) / 255 * inverseRampFrames;
                stepRight = v.rightRampStep;
                v.rampFramesLeft = rampFrames;
            }
            ramping = v.rampFramesLeft > 0;
        }
        if (ramping && remaining > v.rampFramesLeft) remaining = v.rampFramesLeft;
        // 3. Mix. A position just before frame 0 (a ping-pong reflection at a loop
        // starting at frame 0) reads frame 0.
        int32_t done = 0;
        float* run = out;
        if (ramping) {
            float gl = v.currentLeft / 256.0f / 255.0f, gr = v.currentRight / 256.0f / 255.0f;
            while (done < remaining && position < 0) {
                const float sample0 = s->data[0];
                run[0] += sample0 * gl;
                run[1] += sample0 * gr;
                gl += stepLeft;
                gr += stepRight;
                run += 2;
                position += forward ? static_cast<int64_t>(step) : -static_cast<int64_t>(step);
                ++done;
            }
            const int32_t n = remaining - done;
            position = forward ? mixRamp<1>(s->data, position, step, run, n, gl, gr, stepLeft, stepRight)
                               : mixRamp<-1>(s->data, position, step, run, n, gl, gr, stepLeft, stepRight);
            v.currentLeft = static_cast<int32_t>(std::lround(gl * 255.0f * 256.0f));
            v.currentRight = static_cast<int32_t>(std::lround(gr * 255.0f * 256.0f));
        } else {
            const float gl = static_cast<float>(v.leftGain), gr = static_cast<float>(v.rightGain);
            while (done < remaining && position < 0) {
                const float sample0 = s->data[0];
                run[0] += sample0 * gl / 255.0f;
                run[1] += sample0 * gr / 255.0f;
                run += 2;
                position += forward ? static_cast<int64_t>(step) : -static_cast<int64_t>(step);
                ++done;
            }
            const int32_t n = remaining - done;
            position = forward ? mixPlain<1>(s->data, position, step, run, n, gl, gr)
                               : mixPlain<-1>(s->data, position, step, run, n, gl, gr);
        }
        out += 2 * remaining;
        outstanding -= remaining;
        // 4. Ramp bookkeeping.
        if (ramping) {
            v.rampFramesLeft -= remaining;
            if (v.rampFramesLeft == 0) {
                v.leftRampStep = 0;
                v.rightRampStep = 0;
                v.currentLeft = v.leftGain * 256;
                v.currentRight = v.rightGain * 256;
                if (remaining < runFrames) continue;  // the rest of the run without the ramp
            }
        }
        // 5. The boundary.
        if (boundaryReached) crossBoundary(v, position);
    }
    v.positionInt = static_cast<uint32_t>(static_cast<uint64_t>(position) >> 32);
    v.positionFrac = static_cast<uint32_t>(position);
}

}  // namespace

void mixVoices(float* output, int32_t frames) {
    if (frames < 1 || !output) return;
    Voice* voices = blockFillerState.voices;
    for (int i = 0; i < mixedVoices; ++i)
        if (voices[i].sample) mixVoice(voices[i], output, frames);
}

void convertToPcm(int16_t* destination, const float* source, int32_t frames) {
    if (frames < 1 || !destination || !source) return;
    const int32_t values = 2 * frames;
    int32_t i = 0;
    // Clip first, then round to nearest with ties to even (the default rounding mode).
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-32768.0f), high = _mm_set1_ps(32767.0f);
    for (; i + 7 < values; i += 8) {
        const __m128 a = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(source + i), low), high);
        const __m128 b = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(source + i + 4), low), high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i),
                         _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)));
    }
#endif
    for (; i < values; ++i) {
        float value = source[i];
        value = value < -32768.0f ? -32768.0f : value;
        value = value > 32767.0f ? 32767.0f : value;
        destination[i] = static_cast<int16_t>(std::nearbyint(value));
    }
}

int voiceNumber(const Voice* voice) { return static_cast<int>(voice - blockFillerState.voices); }
