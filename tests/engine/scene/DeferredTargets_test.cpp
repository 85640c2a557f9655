// Render-texture work given while the backend waits to start is carried out, in order, at its start: the
// pixels are those drawn at once, and a clear drops only what no other target drew meanwhile.
#include <gtest/gtest.h>

#include "engine/render/RenderTestSupport.h"
#include "render/LazyBackend.h"
#include "scene/RenderTexture.h"

using namespace rendertest;

namespace {

struct Painted {
    std::vector<uint8_t> a, b;  // both targets' pixels
    int startsBeforeRead = 0;
};

void drawInto(RenderTexture& rt, Node& node) {
    rt.begin();
    rt.draw(node);
    rt.end();
}

// Paints two targets (B copies A, then A is cleared and painted again, then erased in part) and reads
// them back, drawing through GLES2 started lazily or at once.
Painted paint(bool lazy) {
    Director::reset();
    Director::get().setFrameSize(Size(4, 2));
    Director::get().setDesignResolution(Size(4, 2));
    int starts = 0;
    std::string why;
    std::unique_ptr<RenderBackend> backend;
    if (lazy)
        backend = std::make_unique<LazyBackend>(
            [&starts](std::string* why) {
                ++starts;
                return makeGlesOffscreenBackend(4, 2, why);
            },
            nullptr);
    else
        backend = makeGlesOffscreenBackend(4, 2, &why);
    if (!backend) return {};
    Director::get().setRenderer(std::make_unique<Renderer>(std::move(backend)));

    Painted out;
    auto a = RenderTexture::create(4, 2), b = RenderTexture::create(4, 2);
    a->setPosition(2, 1), b->setPosition(2, 1);
    auto red = cornerSprite(solidTexture(4, 2, {200, 0, 0, 255}), 0, 0);
    drawInto(*a, *red);
    drawInto(*b, *a);  // B shows A's red
    a->clear({0, 0, 0, 0});
    auto blue = cornerSprite(solidTexture(2, 2, {0, 0, 100, 255}), 2, 0);
    drawInto(*a, *blue);
    auto stamp = cornerSprite(solidTexture(1, 1, {255, 255, 255, 255}), 3, 1);
    stamp->setBlendFunc(blend::erase);
    drawInto(*a, *stamp);
    out.startsBeforeRead = starts;
    EXPECT_TRUE(a->readPixels(out.a));
    EXPECT_TRUE(b->readPixels(out.b));
    Director::reset();
    return out;
}

}  // namespace

TEST(DeferredTargets, WorkWaitsForTheStartAndGivesThePixelsDrawnAtOnce) {
    const Painted now = paint(false);
    if (now.a.empty()) GTEST_SKIP() << "no OpenGL ES 2 offscreen context";
    const Painted later = paint(true);
    EXPECT_EQ(later.startsBeforeRead, 0);
    ASSERT_EQ(later.a.size(), size_t(4 * 2 * 4));
    EXPECT_EQ(later.a, now.a);
    EXPECT_EQ(later.b, now.b);
    // B kept A's red although A was cleared after; A's right half shows the blue but for the erased texel.
    const auto at = [](const std::vector<uint8_t>& px, int x, int y) {
        const size_t i = (size_t(y) * 4 + size_t(x)) * 4;
        return Rgba{px[i], px[i + 1], px[i + 2], px[i + 3]};
    };
    EXPECT_EQ(at(later.b, 0, 0), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(at(later.a, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(at(later.a, 2, 0), (Rgba{0, 0, 100, 255}));
    EXPECT_EQ(at(later.a, 3, 1), (Rgba{0, 0, 0, 0}));
}
