/*
 * Turns a material's flag bits into one render pass, reading them afresh at each application so
 * that a temporary flag change takes effect.
 */
#include "textures/material.h"

RenderPass materialPass(const Material& material) {
    const uint32_t flags = material.flags;
    RenderBlend blend = RenderBlend::Over;
    // Additive is tested first, so flags 0x0204 give Add, not Darken.
    if (flags & MAT_ADDITIVE)
        blend = RenderBlend::Add;
    else if (flags & MAT_DARKEN)
        blend = RenderBlend::Darken;
    return RenderPass{material.texture, blend,
                      (flags & MAT_DEPTH_ALWAYS) ? RenderDepthTest::Always : RenderDepthTest::LessEqual,
                      !(flags & MAT_NO_DEPTH_WRITE), (flags & MAT_SPHERE_MAP) != 0};
}

void applyMaterial(const Material* material) {
    if (material) renderApplyPass(materialPass(*material));
}
