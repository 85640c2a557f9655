#pragma once
// Helpers shared by the render tests: hand-built quads and an offscreen GL backend or a skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/RenderTypes.h"
#include "render/Texture.h"

namespace rendertest {

using namespace engine;

// An axis-aligned quad over design rect (x, y, w, h) showing the whole texture (v = 0 at the top row).
inline QuadCommand quad(float x, float y, float w, float h, TexturePtr texture = nullptr,
                        Color4B color = {255, 255, 255, 255}, BlendFunc blend = blend::premultiplied) {
    QuadCommand q;
    q.texture = std::move(texture);
    q.blend = blend;
    q.quad[0] = {{x, y}, 0, 1, color};
    q.quad[1] = {{x + w, y}, 1, 1, color};
    q.quad[2] = {{x, y + h}, 0, 0, color};
    q.quad[3] = {{x + w, y + h}, 1, 0, color};
    return q;
}

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Reads one pixel of the backend's current target.
inline Rgba pixelAt(RenderBackend& backend, int x, int y) {
    std::vector<uint8_t> px;
    if (!backend.readPixels(x, y, 1, 1, px) || px.size() != 4) return {-1, -1, -1, -1};
    return {px[0], px[1], px[2], px[3]};
}

// Within one step of 8-bit rounding on every channel.
inline ::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 1) {
    bool ok = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
              std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    ::testing::Message m;
    m << "got " << got << ", want " << want;
    return ::testing::AssertionFailure() << m;
}

// How two RGBA frames of one size differ: the pixels with any channel apart, and the largest channel gap.
struct FrameDifference {
    size_t differing = 0;
    int largest = 0;
};
inline FrameDifference frameDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    FrameDifference d;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
        d.differing += worst > 0;
        d.largest = std::max(d.largest, worst);
    }
    return d;
}

// Makes an offscreen GLES2 backend or skips the test saying why.
#define MAKE_GL_BACKEND_OR_SKIP(var, w, h)                               \
    std::string var##_why;                                               \
    auto var = ::engine::makeGlesOffscreenBackend((w), (h), &var##_why); \
    if (!var) GTEST_SKIP() << "no OpenGL ES 2 offscreen context: " << var##_why

}  // namespace rendertest

#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

namespace rendertest {

// A texture of raw RGBA bytes (taken as already premultiplied), rows top first.
inline TexturePtr rawTexture(int w, int h, const std::vector<uint8_t>& rgba) {
    return Director::get().renderer().textures().create(w, h, rgba.data(), "");
}

inline TexturePtr solidTexture(int w, int h, Rgba c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        for (int v : {c.r, c.g, c.b, c.a}) px.push_back(uint8_t(v));
    return rawTexture(w, h, px);
}

// A sprite with its bottom-left corner at (x, y).
inline std::unique_ptr<Sprite> cornerSprite(TexturePtr texture, float x, float y) {
    auto s = Sprite::createWithTexture(std::move(texture));
    s->setAnchorPoint({0, 0});
    s->setPosition(x, y);
    return s;
}

// A fresh director drawing offscreen through GLES2 on a frame (and design space) of w × h.
class GlSceneTest : public ::testing::Test {
protected:
    // False (and the test marked skipped) when no GL can be had: the caller returns at once.
    [[nodiscard]] bool startGl(int w, int h) {
        Director::reset();
        std::string why;
        auto backend = makeGlesOffscreenBackend(w, h, &why);
        if (!backend) {
            [&] { GTEST_SKIP() << "no OpenGL ES 2 offscreen context: " << why; }();
            return false;
        }
        Director::get().setFrameSize(Size(float(w), float(h)));
        Director::get().setDesignResolution(Size(float(w), float(h)));
        Director::get().setRenderer(std::make_unique<Renderer>(std::move(backend)));
        width_ = w;
        height_ = h;
        return true;
    }
    void TearDown() override { Director::reset(); }
    Renderer& renderer() { return Director::get().renderer(); }
    void renderScreen(Node& root) {
        renderer().renderFrame(root, width_, height_, Size(float(width_), float(height_)));
    }
    Rgba screenPixel(int x, int y) { return pixelAt(renderer().backend(), x, y); }
    // The screen's pixels as the last frame left them, RGBA rows bottom first.
    std::vector<uint8_t> screenPixels() {
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer().backend().readPixels(0, 0, width_, height_, px));
        return px;
    }
    // An opaque background over the whole screen, for what is drawn over it to blend with.
    void addBackground(Node& root) {
        root.addChild(cornerSprite(solidTexture(width_, height_, {90, 140, 60, 255}), 0, 0));
    }

    int width_ = 0, height_ = 0;
};

}  // namespace rendertest
