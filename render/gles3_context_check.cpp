// The GL ES 3 backend's look at the context it was given, before it starts up.
#include "render/gles3.h"
#include "render/gles3_context.h"

namespace gles3 {

RenderContextCheck renderCheckContext() {
    const auto text = [](GLenum name) {
        const GLubyte* reported = glGetString(name);
        return reported ? reinterpret_cast<const char*>(reported) : "";
    };
    RenderContextCheck check;
    check.version = text(GL_VERSION);
    check.shadingLanguage = text(GL_SHADING_LANGUAGE_VERSION);
    check.fits = renderVersionsFitGles3(check.version, check.shadingLanguage);
    return check;
}

}  // namespace gles3
