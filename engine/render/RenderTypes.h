#pragma once
// What a draw command carries to a backend.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "core/Color.h"
#include "core/Math.h"

namespace engine {

// GL blend factors by value, so that the game can name them as GL does without GL headers.
enum class BlendFactor : uint32_t {
    Zero = 0,
    One = 1,
    SrcColor = 0x0300,
    OneMinusSrcColor = 0x0301,
    SrcAlpha = 0x0302,
    OneMinusSrcAlpha = 0x0303,
    DstAlpha = 0x0304,
    OneMinusDstAlpha = 0x0305,
    DstColor = 0x0306,
    OneMinusDstColor = 0x0307,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};

namespace blend {
// Textures are premultiplied, so this is ordinary alpha blending.
inline constexpr BlendFunc premultiplied{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
// Makes the destination transparent where the source is drawn (reveal painting).
inline constexpr BlendFunc erase{BlendFactor::Zero, BlendFactor::OneMinusDstAlpha};
inline constexpr BlendFunc additive{BlendFactor::SrcAlpha, BlendFactor::One};
}  // namespace blend

class Texture;

// Which fragment program a command uses, and its uniforms.
struct ProgramState {
    enum class Kind : uint8_t { Texture, Hue };
    Kind kind = Kind::Texture;
    // Hue program uniforms: "u_hue" column-major 3×3 and "u_alpha".
    std::array<float, 9> hue{1, 0, 0, 0, 1, 0, 0, 0, 1};
    float alpha = 1;
    constexpr bool operator==(const ProgramState&) const = default;
};

struct Vertex {
    Vec2 pos;  // design units, after the world transform
    float u = 0, v = 0;
    Color4B color;  // premultiplied by opacity
};

// One textured quad: corners bottom-left, bottom-right, top-left, top-right.
struct QuadCommand {
    float globalZ = 0;
    std::shared_ptr<Texture> texture;  // null draws a flat colour
    BlendFunc blend;
    ProgramState program;
    std::array<Vertex, 4> quad;
};

// The axis-aligned box round quads' corners.
struct QuadBounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    static QuadBounds of(const QuadCommand& c) {
        QuadBounds b{c.quad[0].pos.x, c.quad[0].pos.y, c.quad[0].pos.x, c.quad[0].pos.y};
        for (const Vertex& v : c.quad) {
            b.minX = std::min(b.minX, v.pos.x), b.maxX = std::max(b.maxX, v.pos.x);
            b.minY = std::min(b.minY, v.pos.y), b.maxY = std::max(b.maxY, v.pos.y);
        }
        return b;
    }
    // Touching counts as overlapping, so that no pixel on a shared edge changes hands.
    bool overlaps(const QuadBounds& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    void add(const QuadBounds& o) {
        minX = std::min(minX, o.minX), maxX = std::max(maxX, o.maxX);
        minY = std::min(minY, o.minY), maxY = std::max(maxY, o.maxY);
    }
};

}  // namespace engine
