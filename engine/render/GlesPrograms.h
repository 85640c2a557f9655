#pragma once
// The GLES2 shader programs, built once per context and looked up by key.
#include <GLES2/gl2.h>

#include <map>
#include <string>

namespace engine {

// Attribute slots shared by every program.
enum GlAttribute : GLuint { kAttribPosition = 0, kAttribTexCoord = 1, kAttribColor = 2 };

struct GlProgram {
    GLuint id = 0;
    GLint viewport = -1;  // "u_viewport": design units to clip space (scale xy, offset zw)
    GLint texture = -1;   // "u_texture"
    GLint hue = -1;       // "u_hue"
    GLint alpha = -1;     // "u_alpha"
};

inline constexpr const char* kTextureProgram = "texture_program";
inline constexpr const char* kPlainTextureProgram = "plain_texture_program";
inline constexpr const char* kColorProgram = "color_program";
inline constexpr const char* kHueProgram = "hue_program";

class GlesPrograms {
public:
    // Compiles and links every program; false, with `why` set, when one fails.
    bool build(std::string* why);
    void release();
    // Drops the programs without deleting them (their context is gone).
    void forget() { programs_.clear(); }
    const GlProgram& get(const std::string& key) const { return programs_.at(key); }

private:
    std::map<std::string, GlProgram> programs_;
};

}  // namespace engine
