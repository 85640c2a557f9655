/*
 * Flattens a frame into 32-bit words, so that comparing two frames is one vector comparison plus
 * the change count. Pointers are stored as plain numbers for identity and are never followed.
 */
#include "render/FramePicture.h"

#include <cstring>

namespace engine {
namespace {

// Compares by bits, not by value: 0.0 and -0.0 count as different, while a NaN matches the same
// NaN.
void put(std::vector<uint32_t>& out, float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    out.push_back(bits);
}

void put(std::vector<uint32_t>& out, uint64_t v) {
    out.push_back(uint32_t(v));
    out.push_back(uint32_t(v >> 32));
}

}  // namespace

void FramePicture::take(const std::vector<QuadCommand>& commands, int widthPx, int heightPx, Size design,
                        const void* scene, uint64_t pictureChanges) {
    words_.clear();
    changes_ = pictureChanges;
    put(words_, uint64_t(reinterpret_cast<uintptr_t>(scene)));
    words_.push_back(uint32_t(widthPx));
    words_.push_back(uint32_t(heightPx));
    put(words_, design.width);
    put(words_, design.height);
    for (const QuadCommand& c : commands) {
        // A texture's pixels change only with a new texture (counted in the changes) or a render-target
        // draw (counted too), so the texture itself stands for them.
        put(words_, uint64_t(reinterpret_cast<uintptr_t>(c.texture.get())));
        put(words_, c.globalZ);
        // Source factor in the high half, destination in the low: 1 and 771 give 65536 + 771 =
        // 66307.
        words_.push_back(uint32_t(c.blend.src) << 16 | uint32_t(c.blend.dst));
        words_.push_back(uint32_t(c.program.kind));
        // Hue and alpha are left out for the plain texture program, so differences there do not
        // count. The kind already written tells the two record lengths apart.
        if (c.program.kind != ProgramState::Kind::Texture) {
            for (float h : c.program.hue) put(words_, h);
            put(words_, c.program.alpha);
        }
        for (const Vertex& v : c.quad) {
            put(words_, v.pos.x);
            put(words_, v.pos.y);
            put(words_, v.u);
            put(words_, v.v);
            uint32_t rgba = 0;
            static_assert(sizeof(v.color) == 4);
            std::memcpy(&rgba, &v.color, 4);
            words_.push_back(rgba);
        }
    }
}

}  // namespace engine
