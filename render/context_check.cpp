// Whether the current context is one the backend in use can draw on: the rule for
// GL ES 3, on the strings alone, and the GL 1.1 side, which asks GL nothing.
#include "render/backend.h"
#include "render/render.h"

#include <cstring>

namespace {

// The major number of the "N.M" that follows prefix at the start of text; -1 when
// text is null, starts otherwise or has no such number there.
int majorAfter(const char* text, const char* prefix) {
    const size_t length = std::strlen(prefix);
    if (!text || std::strncmp(text, prefix, length) != 0) return -1;
    const char* at = text + length;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(*at)) return -1;
    int major = 0;
    for (; digit(*at); at++) {
        if (major > 1000) return -1;
        major = major * 10 + (*at - '0');
    }
    return *at == '.' && digit(at[1]) ? major : -1;
}

}  // namespace

bool renderVersionsFitGles3(const char* version, const char* shadingLanguage) {
    // The shaders are GLSL ES 3.00 ("#version 300 es"): a GL ES 3 context whose
    // language is older, or a desktop GL that takes ES shaders, is refused alike.
    return majorAfter(version, "OpenGL ES ") >= 3 && majorAfter(shadingLanguage, "OpenGL ES GLSL ES ") >= 3;
}

RenderContextCheck renderCheckContext() {
    RENDER_ON_GLES3(renderCheckContext());
    return RenderContextCheck{};
}
