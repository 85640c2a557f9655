// Pixel tests of the colour slider on the offscreen GL backend: the tinted layer on screen has its hues
// turned, and nothing else changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "activities/ActivityTable.h"
#include "activities/dress_up/DressUpScene.h"
#include "game/dress_up/DressPlayer.h"
#include "render/EglContext.h"
#include "render/RenderBackend.h"
#include "render/Renderer.h"

namespace {

using namespace dress_test;

constexpr int kWidth = 640, kHeight = 1136;

struct Pixel {
    int r, g, b;
};

class Screen {
public:
    Screen() {
        auto& director = engine::Director::get();
        director.render();
        auto& backend = director.renderer().backend();
        backend.beginTarget(0, kWidth, kHeight, director.designSize());
        ok_ = backend.readPixels(0, 0, kWidth, kHeight, pixels_);
        backend.endTarget();
    }
    bool ok() const { return ok_; }
    Pixel at(int x, int y) const {
        const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

private:
    bool ok_ = false;
    std::vector<uint8_t> pixels_;
};

bool near(Pixel a, Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
bool reddish(Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }
bool greenish(Pixel p) { return p.g > p.r + 60 && p.g > p.b + 60; }

class DressTintTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto probe = engine::makeGlesOffscreenBackend(16, 16, &why);
        if (!probe) GTEST_SKIP() << "no OpenGL ES 2 offscreen context: " << why;
        probe.reset();
        world = std::make_unique<ShellWorld>([] {
            engine::Director::get().setRenderer(
                std::make_unique<engine::Renderer>(engine::makeGlesOffscreenBackend(kWidth, kHeight, nullptr)));
            return createActivity<Dressup_View>();
        });
        player = std::make_unique<DressPlayer>(*world);
        world->wait(2.5);
    }

    std::unique_ptr<ShellWorld> world;
    std::unique_ptr<DressPlayer> player;
};

// A third of a turn maps (r, g, b) to (b, r, g): red becomes green, inside the saree and nowhere else.
TEST_F(DressTintTest, AThirdOfATurnTurnsTheSareeFromRedToGreen) {
    player->putOn(3);  // the orange saree
    world->wait(3.0);  // the sparkle has burnt out
    const Screen before;
    ASSERT_TRUE(before.ok());
    player->slide(1.0f / 3);
    ASSERT_NEAR(player->view()->colourSlider()->value(), 1.0f / 3, 1e-4);
    const Screen after;

    const engine::Rect box = player->view()->bodyLayer(1)->worldBoundingBox();
    int red = 0, turned = 0;
    for (int y = int(box.minY()) + 1; y < int(box.maxY()); y += 3) {
        for (int x = int(box.minX()) + 1; x < int(box.maxX()); x += 3) {
            const Pixel p = before.at(x, y);
            if (!reddish(p)) continue;
            ++red;
            const Pixel q = after.at(x, y);
            turned += near(q, {p.b, p.r, p.g}, 3) && greenish(q);
        }
    }
    ASSERT_GT(red, 500) << "the saree shows too little red to test";
    // Only the anti-aliased rim, blended with what lies beneath, may differ from the exact turn.
    EXPECT_GT(turned, red * 95 / 100) << turned << " of " << red;

    // Above the bride and beside her, away from the slider, nothing changed.
    for (engine::Vec2 p : {engine::Vec2{320, 1090}, engine::Vec2{40, 200}, engine::Vec2{40, 1000}})
        EXPECT_TRUE(near(before.at(int(p.x), int(p.y)), after.at(int(p.x), int(p.y)), 0)) << p.x << ", " << p.y;
}

}  // namespace
