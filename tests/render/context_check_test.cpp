// Whether a context can serve the GL ES 3 backend: the rule on the strings contexts
// report (Mesa's, WebGL's as emscripten words them, desktop GL's, older GL ES), and
// the check on real headless contexts of both kinds.
#include "platform/headless/headless.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ContextCheck, OnlyGlEs3WithGlslEs3FitsTheGles3Backend) {
    const struct {
        const char* version;
        const char* shadingLanguage;
        bool fits;
    } cases[] = {
        // clang-format off
        {"OpenGL ES 3.2 Mesa 22.3.6",                         "OpenGL ES GLSL ES 3.20",                            true},
        {"OpenGL ES 3.0 Mesa 22.3.6",                         "OpenGL ES GLSL ES 3.00",                            true},
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))",
         "OpenGL ES GLSL ES 3.00 (WebGL GLSL ES 3.00 (OpenGL ES GLSL ES 3.0 Chromium))",                           true},
        {"4.5 (Compatibility Profile) Mesa 22.3.6",           "4.50",                                              false},
        {"4.6.0 NVIDIA 535.54.03",                            "4.60 NVIDIA",                                       false},
        {"OpenGL ES 2.0 Mesa 22.3.6",                         "OpenGL ES GLSL ES 1.0.16",                          false},
        {"OpenGL ES 2.0 (WebGL 1.0 (OpenGL ES 2.0 Chromium))",
         "OpenGL ES GLSL ES 1.00 (WebGL GLSL ES 1.0 (OpenGL ES GLSL ES 1.0 Chromium))",                            false},
        {"OpenGL ES-CM 1.1 Mesa 22.3.6",                      nullptr,                                             false},
        {"OpenGL ES 3.2 Mesa 22.3.6",                         "OpenGL ES GLSL ES 1.00",                            false},  // older shaders only
        {"OpenGL ES 3.2 Mesa 22.3.6",                         "4.50",                                              false},
        {"4.5 (Compatibility Profile) Mesa 22.3.6",           "OpenGL ES GLSL ES 3.20",                            false},  // ES shaders on desktop GL
        {"OpenGL ES 3",                                       "OpenGL ES GLSL ES 3.00",                            false},  // no N.M
        {"OpenGL ES .3",                                      "OpenGL ES GLSL ES 3.00",                            false},
        {"WebGL 2.0 (OpenGL ES 3.0 Chromium)",                "WebGL GLSL ES 3.00 (OpenGL ES GLSL ES 3.0 Chromium)", false},  // not GL ES's wording
        {"",                                                  "",                                                  false},
        {nullptr,                                             nullptr,                                             false},
        // clang-format on
    };
    for (const auto& c : cases) {
        const std::string shown =
            std::string(c.version ? c.version : "(null)") + " | " + (c.shadingLanguage ? c.shadingLanguage : "(null)");
        EXPECT_EQ(renderVersionsFitGles3(c.version, c.shadingLanguage), c.fits) << shown;
    }
}

// The check asks the real context: Mesa's headless GL ES 3 context passes, its desktop
// context is refused for GL ES 3 with its own words, and GL 1.1 asks nothing.
TEST(ContextCheck, TheRealContextsAnswer) {
    const struct {
        RenderBackend backend;
        HeadlessApi api;
        bool fits;
        const char* versionStart;  // null: no version read
    } cases[] = {
        {RenderBackend::Gles3, HeadlessApi::Es3, true, "OpenGL ES 3."},
        {RenderBackend::Gles3, HeadlessApi::DesktopGl, false, ""},
        {RenderBackend::Gl11, HeadlessApi::DesktopGl, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backend == RenderBackend::Gles3 ? "gles3" : "gl11");
        ASSERT_TRUE(renderUseBackend(c.backend));
        ASSERT_TRUE(headlessOpenGl(16, 16, c.api));
        const RenderContextCheck check = renderCheckContext();
        const std::string version = check.version, language = check.shadingLanguage;
        headlessCloseGl();
        renderUseBackend(RenderBackend::Gl11);
        EXPECT_EQ(check.fits, c.fits) << version << " | " << language;
        if (!c.versionStart) {
            EXPECT_EQ(version, "");
            EXPECT_EQ(language, "");
        } else {
            EXPECT_EQ(version.rfind(c.versionStart, 0), 0u) << version;
            EXPECT_FALSE(language.empty());
            EXPECT_EQ(version.rfind("OpenGL ES", 0) == 0, c.fits) << version;
        }
    }
}

}  // namespace
