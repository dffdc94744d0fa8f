// The one program of the GL ES 3 backend: the fixed-function subset the production
// uses, as GLSL ES 3.00 (which WebGL 2 takes unchanged).
#include "render/gles3_context.h"

namespace gles3 {

namespace {

// Eye space as GL 1.1 makes it: positions by the model-view matrix, normals by its
// inverse transpose and left unnormalised (GL_NORMALIZE is never on). Sphere-map
// coordinates follow the fixed-function formula: u the unit vector to the vertex,
// r = u - 2 n (n.u), m = 2 sqrt(rx^2 + ry^2 + (rz + 1)^2), s = rx / m + 1/2,
// t = ry / m + 1/2, with r = 0 and q = 1 kept from the vertex. The texture matrix
// then acts on (s, t, 0, 1), and q divides per fragment.
constexpr char vertexShader[] = R"(#version 300 es
uniform highp mat4 modelView;
uniform highp mat4 projection;
uniform highp mat4 textureMatrix;
uniform highp mat3 normalMatrix;
uniform bool sphereMap;
layout(location = 0) in highp vec3 position;
layout(location = 1) in highp vec3 normal;
layout(location = 2) in highp vec2 texCoord;
layout(location = 3) in highp vec4 colour;
out highp vec4 fragmentColour;
out highp vec3 fragmentTexCoord;
void main() {
    highp vec4 eye = modelView * vec4(position, 1.0);
    gl_Position = projection * eye;
    highp vec2 st = texCoord;
    if (sphereMap) {
        highp vec3 u = normalize(eye.xyz);
        highp vec3 n = normalMatrix * normal;
        highp vec3 r = u - 2.0 * n * dot(n, u);
        highp float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        st = r.xy / m + 0.5;
    }
    highp vec4 stq = textureMatrix * vec4(st, 0.0, 1.0);
    fragmentTexCoord = stq.xyw;
    fragmentColour = clamp(colour, 0.0, 1.0);
}
)";

// GL_MODULATE: the colour times the texel, when texturing is on and the bound
// texture is complete (GL 1.1 leaves an incomplete texture out altogether).
constexpr char fragmentShader[] = R"(#version 300 es
precision highp float;
uniform sampler2D image;
uniform bool texturing;
in highp vec4 fragmentColour;
in highp vec3 fragmentTexCoord;
out highp vec4 pixel;
void main() {
    pixel = fragmentColour;
    if (texturing) pixel *= texture(image, fragmentTexCoord.xy / fragmentTexCoord.z);
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

Program makeProgram() {
    Program program;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentShader);
    if (!vertex || !fragment) return program;
    const GLuint name = glCreateProgram();
    glAttachShader(name, vertex);
    glAttachShader(name, fragment);
    glLinkProgram(name);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        glDeleteProgram(name);
        return program;
    }
    program.name = name;
    program.modelView = glGetUniformLocation(name, "modelView");
    program.projection = glGetUniformLocation(name, "projection");
    program.texture = glGetUniformLocation(name, "textureMatrix");
    program.normal = glGetUniformLocation(name, "normalMatrix");
    program.sphereMap = glGetUniformLocation(name, "sphereMap");
    program.texturing = glGetUniformLocation(name, "texturing");
    glUseProgram(name);
    glUniform1i(glGetUniformLocation(name, "image"), 0);
    return program;
}

}  // namespace gles3
