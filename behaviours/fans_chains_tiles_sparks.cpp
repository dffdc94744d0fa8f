// Fans, chains, tiles and sparks. BranchFan and the curve ends of WavingSpoke,
// TileRipple and the colours are functions of the scene time; the chain's inner
// segments and the sparks are simulations that advance once per draw, so their
// motion depends on the frame rate.
#include "behaviours/fans_chains_tiles_sparks.h"

#include "behaviours/state.h"
#include "geometry/mesh_store.h"
#include "render/render.h"
#include "textures/hsv.h"
#include "textures/random.h"
#include "timeline/model_view.h"

#include <cmath>

namespace {

// 3.1415/3 and 3.1415/8 in single precision: a sixth and a sixteenth of a turn of
// the production's pi.
constexpr float sixthTurn = 1.0471667f;
constexpr float sixteenthTurn = 0.3926875f;
constexpr float degreesPerRadian = 57.29747f;  // 180/3.1415, not 180/pi

constexpr CurveKey branchSlideKeys[] = {
    {0, 1200}, {181, 1200}, {271, 448}, {633, 448}, {724, -1200},
};
constexpr CurveKey spokeWaveKeys[] = {
    {0, 12800}, {50, 5120}, {56, -8960}, {62, 0}, {75, 2560}, {112, 0}, {118, -3840}, {125, 12800},
};

// Sines and cosines are taken in double precision on single-precision arguments.
float sinf64(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float cosf64(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }

// The fan's colour: hue wraps at 256, saturation 64, full value, opaque.
void setFanColour(int hue) {
    const Rgb rgb = hsvToRgb(hue & 255, 64, 255);
    renderColourBytes(rgb.red, rgb.green, rgb.blue, 255);
}

}  // namespace

// BranchFan's sideways slide (x of the whole fan): 5 keys, period 724 script units.
const Curve branchSlideCurve = makeCurve(branchSlideKeys);
const Curve spokeWaveCurve = makeCurve(spokeWaveKeys);

// Fifty display-list calls: ten branches whose transforms accumulate (each branch
// grows from the tip of the one before), five segments per branch pushed off the
// branch's base. Scale and bend are divided by the accumulated values, so branch i
// has the absolute scale f(i) and bend 20 sin(...) whatever came before. Matrix
// pushes and pops balance; the object's own pose and colour are not used. Each call
// goes through the scene draw's tests (drawObjectMesh), like an object's own draw.
void BranchFan(SceneObject* object, uint32_t, float t) {
    const int hue0 = static_cast<int>(t * 0.25f);  // truncates toward zero

    modelViewPush();
    modelViewTranslate(evaluateCurve(branchSlideCurve, t), -2.0f, 8.0f);
    modelViewRotate(90.0f, 0.0f, 0.0f, 1.0f);

    const float a1 = 0.03f * t, a2 = 0.005f * t, a3 = 0.012f * t;
    float prevScale = 1.0f;
    float prevBend = 0.0f;
    for (int i = 0; i < 10; i++) {
        const float f = sinf64(static_cast<float>(i) * sixthTurn + a1) * 0.375f + 0.625f;
        const float s = f / prevScale;
        prevScale *= s;
        const float tilt = 10.0f * sinf64(a2);
        const float bend = 20.0f * sinf64(static_cast<float>(i) * sixteenthTurn + a3) - prevBend;
        prevBend += bend;
        modelViewScale(s, s, s);
        modelViewRotate(tilt, 1.0f, 0.0f, 0.0f);
        modelViewRotate(bend, 0.0f, 0.0f, 1.0f);
        modelViewTranslate(0.5f, 0.0f, 0.0f);

        modelViewPush();
        float segScale = 1.0f;
        int hue = hue0 + 8 * i;
        for (int j = 0; j < 5; j++) {
            setFanColour(hue);
            drawObjectMesh(DrawList, object->mesh, nullptr);  // left out where it cannot show
            if (j < 4) {
                const float tilt2 = 10.0f * sinf64(0.004f * t);
                const float bend2 = 5.0f * sinf64(0.009f * t);
                const float u = static_cast<float>(i + j + 1);
                const float g = sinf64(u * sixthTurn + 0.035f * t) * 0.375f + 0.625f;
                const float s2 = g / segScale;
                segScale *= s2;
                modelViewScale(s2, s2, s2);
                modelViewRotate(tilt2, 1.0f, 0.0f, 0.0f);
                modelViewRotate(bend2, 0.0f, 0.0f, 1.0f);
                modelViewTranslate(0.0f, 0.4f, 0.0f);
            }
            hue += 8;
        }
        modelViewPop();
    }
    modelViewPop();
}

// A chain laid along the spoke at argument x 60 degrees. Its first and last
// objects are driven by spokeWaveCurve; each inner segment is pulled towards the
// mean of its neighbours' angles (a damped spring, velocity in state[0]). state[4]
// publishes the angle a segment had before this draw's update, which is what its
// next neighbour reads later in the same frame.
void WavingSpoke(SceneObject* object, uint32_t argument, float t) {
    const float theta = static_cast<float>(argument) * sixthTurn;
    const float phase = object->phase;
    const float r = 8.0f * phase + 0.75f;
    object->scale[0] = 1.0f;
    object->scale[1] = 1.0f;
    object->scale[2] = 0.5f * phase + 1.0f;
    object->position[0] = r * cosf64(theta);
    object->position[2] = r * sinf64(theta);
    object->position[1] = 0.75f * sinf64(8.0f * phase + 0.025f * t);
    object->rotation[0] = theta * degreesPerRadian;

    float v;
    if (object->indexInGroup == 0) {
        // Also the only object of a one-object group: it has no neighbours to read.
        v = 1.5f * evaluateCurve(spokeWaveCurve, 100.0f * theta + t);
        object->state[4] = v;
    } else if (phase == 1.0f) {
        // Instantiation gives the last object of a group of two or more exactly 1.0.
        v = 1.5f * evaluateCurve(spokeWaveCurve, 50.0f * theta + 360.0f + t);
        object->state[4] = v;
    } else {
        const SceneObject& previous = object[-1];  // drawn already this frame
        const SceneObject& next = object[1];       // still last frame's pose
        const float o = object->rotation[1];
        object->state[4] = o;
        const float target = (next.rotation[1] + previous.state[4]) / 2.0f;
        object->state[0] = (object->state[0] + (target - o) / 16.0f) * 0.99f;
        v = o + object->state[0];
    }
    object->rotation[1] = v;
    object->colour[0] = static_cast<uint8_t>(190 + static_cast<int>(63.0f * sinf64(0.009f * v)));
}

void WavingSpokeLate(SceneObject* object, uint32_t argument, float t) {
    WavingSpoke(object, argument, t - 12.0f);
    object->colour[3] = 128;
}

// One tile of a w x w grid spanning -2.75..2.75 in x and z (tile k at column k mod
// w, row k div w), tilted by a wave travelling diagonally; odd rows tilt the other
// way about x.
void TileRipple(SceneObject* object, uint32_t argument, float t) {
    const uint32_t w = argument;
    if (w == 0) return;  // no grid: leave the object as it is rather than divide by zero
    const uint32_t k = object->indexInGroup;
    const uint32_t column = k % w, row = k / w;
    const float u = static_cast<float>(column) / static_cast<float>(w);
    const float v = static_cast<float>(row) / static_cast<float>(w);
    object->position[0] = 5.5f * u - 2.75f;
    object->position[1] = 0.0f;
    object->position[2] = 5.5f * v - 2.75f;
    const float d = cosf64(0.01f * t) + u + sinf64(0.01f * t) + v;
    const float angle = 15.0f * sinf64(3.1415927f * d);
    object->rotation[1] = (row % 2 == 0) ? -angle : angle;
    object->rotation[2] = angle;
}

void launchSpark(SceneObject* object) {
    const float theta = static_cast<float>(nextRandom()) * 0.024542969f;  // 3.1415/128
    const float rho = static_cast<float>(nextRandom() & 255) * 0.0031372549f + 0.3f;
    const float c = rho * cosf64(theta);
    const float s = rho * sinf64(theta);
    const float phi = behaviourState.sparkOrbitAngle;
    object->position[0] = c;
    object->position[1] = s * sinf64(phi);
    object->position[2] = s * cosf64(phi);
    behaviourState.sparkOrbitAngle = phi + 1.57075f;
    const float turned = behaviourState.sparkOrbitAngle;
    object->state[0] = -0.075f * s;
    object->state[1] = 0.075f * c * sinf64(turned);
    object->state[2] = 0.075f * c * cosf64(turned);
    object->started = 1;
}

void resetSparkOrbit() { behaviourState.sparkOrbitAngle = 0.0f; }

// A particle pulled towards its centre by 0.005 per draw, undamped. Bit 0 of the
// argument makes the centre circle the origin at radius 1; otherwise it is the
// origin. Green and blue fade out with the distance, reaching 0 at 1.0.
void AttractedSpark(SceneObject* object, uint32_t argument, float t) {
    float centre[3] = {0.0f, 0.0f, 0.0f};
    if (argument & 1) {
        centre[0] = cosf64(0.01f * t);
        centre[2] = sinf64(0.01f * t);
    }
    if (object->started == 0) {
        launchSpark(object);
        for (int i = 0; i < 3; i++) object->position[i] += centre[i];
    }
    float d[3];
    for (int i = 0; i < 3; i++) d[i] = object->position[i] - centre[i];
    float d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (d2 == 0.0f) d2 = 0.00001f;  // a spark on the centre: no division by zero below
    const float dist = std::sqrt(d2);

    // Clamped before the conversion: a far spark would overflow an int. dist >= 0,
    // so only the lower bound can bite.
    const float level = (1.0f - dist) * 255.0f;
    const int g = level > 0.0f ? static_cast<int>(level) : 0;
    object->colour[0] = 224;
    object->colour[1] = static_cast<uint8_t>(g);
    object->colour[2] = static_cast<uint8_t>(g >> 1);
    object->colour[3] = 96;

    const float k = 0.005f / dist;
    for (int i = 0; i < 3; i++) {
        object->state[i] -= k * d[i];
        object->position[i] += object->state[i];
    }
}
