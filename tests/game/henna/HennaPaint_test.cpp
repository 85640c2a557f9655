// Pixel tests of the henna on the offscreen GL backend: the painted black design shows where the cone went
// and nowhere else; after the wash the red design shows at full opacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/henna/HennaPlayer.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/RenderBackend.h"
#include "render/Renderer.h"
#include "scene/RenderTexture.h"

namespace {

using namespace henna_test;

constexpr int kWidth = 640, kHeight = 1136;

// The rendered screen; pixel (x, y) holds design point (x, y).
struct Frame {
    std::vector<uint8_t> px;
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * kWidth + size_t(x)) * 4]; }
    int brightness(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; }
};

// More than the rounding by which the skin's copy and the skin itself may differ.
bool differs(const uint8_t* a, const uint8_t* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > 3) return true;
    return false;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return p.distance(a + ab * t);
}

class HennaPaintTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string why;
        auto probe = engine::makeGlesOffscreenBackend(16, 16, &why);
        if (!probe) GTEST_SKIP() << "no OpenGL ES 2 offscreen context: " << why;
        probe.reset();
        auto create = GetParam().create;
        world = std::make_unique<ShellWorld>([create] {
            engine::Director::get().setRenderer(
                std::make_unique<engine::Renderer>(engine::makeGlesOffscreenBackend(kWidth, kHeight, nullptr)));
            return create();
        });
        player = std::make_unique<HennaPlayer>(*world);
    }
    Frame frame() {
        auto& d = world->director();
        d.render();
        auto& backend = d.renderer().backend();
        backend.beginTarget(0, kWidth, kHeight, d.designSize());
        Frame f;
        EXPECT_TRUE(backend.readPixels(0, 0, kWidth, kHeight, f.px));
        backend.endTarget();
        return f;
    }
    std::vector<uint8_t> paintTexels() {
        std::vector<uint8_t> texels;
        EXPECT_TRUE(player->view()->paintTexture()->readPixels(texels));
        return texels;
    }

    std::unique_ptr<ShellWorld> world;
    std::unique_ptr<HennaPlayer> player;
};

INSTANTIATE_TEST_SUITE_P(Variants, HennaPaintTest, ::testing::ValuesIn(kCases), caseName);

TEST_P(HennaPaintTest, ThePaintedDesignShowsWhereTheConeWentAndNowhereElse) {
    player->chooseDesign(1);
    world->wait(3.0);  // the sparkle of the choice has faded
    const Frame before = frame();

    // One stroke across the middle of the body, the paint landing on the line from a to b.
    const Vec2 a{180, 640}, b{440, 640};
    player->takeCone();
    player->move(a - henna::kStampOffset);
    player->move(b - henna::kStampOffset);
    player->up(b - henna::kStampOffset);
    world->wait(0.5);  // the cone is back where it waited
    const Frame after = frame();

    // The grip drew too: from the cone's resting point to the start of the stroke.
    const Vec2 grip = player->centre("use_Tools[1]") + henna::kStampOffset;
    constexpr float kReach = 22;  // half a stamp and its soft edge
    int revealed = 0, darkerOnTrail = 0;
    for (int y = 300; y < 1000; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Vec2 p{float(x), float(y)};
            const bool near = distanceToSegment(p, a, b) <= kReach || distanceToSegment(p, grip, a) <= kReach;
            const bool changed = differs(before.at(x, y), after.at(x, y));
            if (changed && !near) {
                ADD_FAILURE() << "changed away from the stroke at " << x << ", " << y;
                return;
            }
            if (!changed) continue;
            ++revealed;
            darkerOnTrail += after.brightness(x, y) < before.brightness(x, y);
        }
    EXPECT_GT(revealed, 200) << "the black design shows along the stroke";
    EXPECT_EQ(darkerOnTrail, revealed) << "what shows is the dark wet henna over the skin";

    // Under the stroke's middle the skin copy is gone; far from it, whole.
    const std::vector<uint8_t> texels = paintTexels();
    auto alpha = [&](Vec2 p) { return texels[(size_t(p.y) * kWidth + size_t(p.x)) * 4 + 3]; };
    EXPECT_EQ(alpha({310, 640}), 0);
    EXPECT_EQ(alpha({310, 700}), 255);
    EXPECT_EQ(alpha({310, 900}), 255);
}

// A design chosen again redraws the bare skin over the new design, hiding what was painted before.
TEST_P(HennaPaintTest, ChoosingADesignRedrawsTheBareSkin) {
    // Closed in the half second after a choice, the chooser can be opened again once painting has begun.
    player->openChooser();
    world->tapNode(world->node("design_Thumbs[2]"));
    world->tapNode(world->node("close_Button"));
    world->wait(1.2);
    const Vec2 a{180, 640}, b{440, 640};
    player->takeCone();
    player->move(a - henna::kStampOffset);
    player->move(b - henna::kStampOffset);
    player->up(b - henna::kStampOffset);
    world->wait(0.6);
    auto alphaAt = [](const std::vector<uint8_t>& texels, Vec2 p) {
        return texels[(size_t(p.y) * kWidth + size_t(p.x)) * 4 + 3];
    };
    ASSERT_EQ(alphaAt(paintTexels(), {310, 640}), 0) << "painted";

    player->chooseDesign(3);
    const std::vector<uint8_t> texels = paintTexels();
    for (float x = 190; x <= 430; x += 20) EXPECT_EQ(alphaAt(texels, {x, 640}), 255) << "skin again at " << x;
}

TEST_P(HennaPaintTest, AfterTheWashTheRedDesignShowsAtFullOpacity) {
    // The red design's own colour, drawn with no tint or mix.
    constexpr int kRed[3] = {0xB3, 0x3A, 0x1E};
    auto pureRed = [&](const Frame& f) {
        int n = 0;
        for (int y = 300; y < 1000; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* c = f.at(x, y);
                n += std::abs(c[0] - kRed[0]) <= 2 && std::abs(c[1] - kRed[1]) <= 2 && std::abs(c[2] - kRed[2]) <= 2;
            }
        return n;
    };
    player->paintDesign(1);
    player->takeLemon();
    player->jiggle(kOnSkin, kRubsToRed + 1);
    player->up(kOnSkin);
    world->wait(0.1);
    EXPECT_LT(pureRed(frame()), 50) << "half red over the black is not yet the final colour";
    world->wait(32.0);
    EXPECT_EQ(player->sprite("red_Layer")->opacity(), 255);
    EXPECT_GT(pureRed(frame()), 2000);
    const std::vector<uint8_t> texels = paintTexels();
    for (size_t i = 3; i < texels.size(); i += 4) ASSERT_EQ(texels[i], 0) << "the skin copy is cleared";
}

}  // namespace
