// The text deformers and the pairs a page chooses from.
#include "text/text_pages.h"

#include <cmath>

const DeformerPair deformerPairs[deformerPairCount] = {
    // time deformer, phase deformer
    {tiltBack, gatherToCentre},
    {tiltBack, greyStretch},
    {driftSway, gatherToCentre},
    {driftSway, fadeOnly},
};

void tiltBack(GlyphPose& pose, float) { pose.turnX = -20.0f; }

void driftSway(GlyphPose& pose, float time) {
    const float a = 0.02f * time;  // radians; sine and cosine in double precision
    const double s = std::sin(static_cast<double>(a));
    const double c = std::cos(static_cast<double>(a));
    pose.posX = static_cast<float>(pose.posX + 0.0625 * (s + 1.0));
    pose.posY = static_cast<float>(pose.posY + 0.03125 * (c + 1.0));
    pose.turnZ = static_cast<float>(pose.turnZ + (10.0 - 6.25 * (c + 1.0)));
    pose.scaleY += 0.25f;
}

// Both rising deformers lift a glyph to 1.5 (y + 0.75) at u = 1, easing in by d = u^2.
namespace {
float risen(float y, float d) { return (1.0f - d) * y + 1.5f * d * (y + 0.75f); }
}  // namespace

void gatherToCentre(GlyphPose& pose, float u) {
    const float d = u * u;
    pose.posX = (1.0f - d) * pose.posX + d * pose.centreX;
    pose.posY = risen(pose.posY, d);
    pose.posZ = d;
    pose.scaleX += d;
    pose.tintA = 1.0f - d;
}

void greyStretch(GlyphPose& pose, float u) {
    const float d = u * u;
    pose.posY = risen(pose.posY, d);
    pose.posZ = d;
    pose.tintR = pose.tintG = pose.tintB = 0.75f;
    pose.scaleX += 4.0f * d;
    pose.tintA = 0.5f * (1.0f - d);
}

void fadeOnly(GlyphPose& pose, float u) { pose.tintA = 1.0f - u; }
