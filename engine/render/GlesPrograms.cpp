/*
 * Compiles and links the GLES2 shader programs from source text held here, and keeps each one's id
 * and uniform locations under its key. Every program pairs the same vertex shader with its own
 * fragment shader, so one vertex layout and one viewport uniform serve them all. A failure at any
 * stage passes up as a zero id, with the GL log written to `why` when the caller gives one. The GL
 * context must be current for both building and releasing.
 */
#include "render/GlesPrograms.h"

#include <vector>

namespace engine {
namespace {

// The standard position, texture-coordinate and colour vertex shader: vertices arrive in design units
// already transformed to world space, so only the design-to-clip mapping applies.
constexpr const char* kStandardVertex = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_viewport;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_viewport.xy + u_viewport.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Premultiplied texels tinted by the premultiplied vertex colour.
constexpr const char* kTextureFragment = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The common case of a full-opacity, untinted sprite: no per-pixel multiply (llvmpipe fills much faster).
constexpr const char* kPlainTextureFragment = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Samples no texture, so the backend also picks it for blends that ignore the source colour.
constexpr const char* kColorFragment = R"(#version 100
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Turns the texel's colour about the grey axis; u_hue already carries the opacity.
constexpr const char* kHueFragment = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
uniform mat3 u_hue;
uniform float u_alpha;
varying vec2 v_texCoord;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(u_hue * texel.rgb, texel.a * u_alpha);
}
)";

struct ProgramSource {
    const char* key;
    const char* vertex;
    const char* fragment;
};

constexpr ProgramSource kSources[] = {
    {kTextureProgram, kStandardVertex, kTextureFragment},
    {kPlainTextureProgram, kStandardVertex, kPlainTextureFragment},
    {kColorProgram, kStandardVertex, kColorFragment},
    {kHueProgram, kStandardVertex, kHueFragment},
};

// GL's reported length counts the closing NUL and is 0 when there is no log; the buffer then still
// holds one NUL, so the result is an empty string.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum type, const char* source, std::string* why) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    if (why) *why = "shader does not compile: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

// Returns 0 on failure, with no GL object left behind.
GLuint link(const ProgramSource& src, std::string* why) {
    GLuint vs = compile(GL_VERTEX_SHADER, src.vertex, why);
    // A failed vertex shader skips the fragment one, so `why` keeps the first error.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, src.fragment, why) : 0;
    if (!fs) {
        // `vs` may be 0 here, which GL ignores.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect only at the next link, so they must come before glLinkProgram.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    if (why) *why = std::string("program ") + src.key + " does not link: " + infoLog(program, true);
    glDeleteProgram(program);
    return 0;
}

}  // namespace

bool GlesPrograms::build(std::string* why) {
    for (const ProgramSource& src : kSources) {
        GlProgram p;
        p.id = link(src, why);
        if (!p.id) {
            // Deletes the programs built before this one, so a failed build leaves the map empty.
            release();
            return false;
        }
        // A uniform the program lacks gets -1: the colour program has texture -1, and the backend
        // then binds no texture.
        p.viewport = glGetUniformLocation(p.id, "u_viewport");
        p.texture = glGetUniformLocation(p.id, "u_texture");
        p.hue = glGetUniformLocation(p.id, "u_hue");
        p.alpha = glGetUniformLocation(p.id, "u_alpha");
        programs_[src.key] = p;
    }
    return true;
}

// Clearing the map makes a second call harmless, as when the backend is destroyed after a failed
// build.
void GlesPrograms::release() {
    for (auto& [key, p] : programs_) glDeleteProgram(p.id);
    programs_.clear();
}

}  // namespace engine
