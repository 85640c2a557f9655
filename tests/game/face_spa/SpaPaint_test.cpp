// Pixel tests of the reveal painting on the offscreen GL backend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "activities/ActivityTable.h"
#include "activities/face_spa/Spa_View.h"
#include "game/face_spa/SpaPlayer.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "scene/RenderTexture.h"

namespace {

using namespace spa_test;

// Alpha of the face snapshot at a design point (texel (x, y) holds design point (x, y)).
class Snapshot {
public:
    explicit Snapshot(engine::RenderTexture& texture) : width_(texture.widthPx()) { ok_ = texture.readPixels(pixels_); }
    bool ok() const { return ok_; }
    int alpha(Vec2 p) const { return pixels_[(size_t(p.y) * size_t(width_) + size_t(p.x)) * 4 + 3]; }

private:
    int width_;
    bool ok_ = false;
    std::vector<uint8_t> pixels_;
};

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return p.distance(a + ab * t);
}

class SpaPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto probe = engine::makeGlesOffscreenBackend(16, 16, &why);
        if (!probe) GTEST_SKIP() << "no OpenGL ES 2 offscreen context: " << why;
        probe.reset();
        world = std::make_unique<ShellWorld>([] {
            engine::Director::get().setRenderer(
                std::make_unique<engine::Renderer>(engine::makeGlesOffscreenBackend(640, 1136, nullptr)));
            return createActivity<Spa_View>();
        });
        player = std::make_unique<SpaPlayer>(*world);
    }
    Snapshot snapshot() { return Snapshot(*player->view()->paintTexture()); }

    std::unique_ptr<ShellWorld> world;
    std::unique_ptr<SpaPlayer> player;
};

// Points of the face a short way off every stroke drawn below, and points on the strokes.
const Vec2 kStrokeFrom{220, 700}, kStrokeTo{420, 700};
const Vec2 kOnTrail[] = {{230, 700}, {320, 700}, {410, 700}, {320, 712}};
const Vec2 kOffTrail[] = {{320, 800}, {400, 620}, {400, 780}, {320, 880}};

TEST_F(SpaPaintTest, StrokeRevealsTheMaskAlongTheTrailAndNowhereElse) {
    player->playUntil(2);
    player->ready();
    Snapshot before = snapshot();
    ASSERT_TRUE(before.ok());
    for (Vec2 p : kOnTrail) ASSERT_EQ(before.alpha(p), 255) << "the face snapshot covers the mask at " << p.x;
    for (Vec2 p : kOffTrail) ASSERT_EQ(before.alpha(p), 255) << p.x << ", " << p.y;

    Vec2 grip = player->toolAt(2);
    player->take(2);
    player->move(kStrokeFrom);
    player->move(kStrokeTo);
    Snapshot after = snapshot();
    for (Vec2 p : kOnTrail) EXPECT_EQ(after.alpha(p), 0) << "erased at " << p.x << ", " << p.y;
    for (Vec2 p : kOffTrail) {
        ASSERT_GT(distanceToSegment(p, grip, kStrokeFrom), 60);
        EXPECT_EQ(after.alpha(p), 255) << "untouched at " << p.x << ", " << p.y;
    }
}

TEST_F(SpaPaintTest, ToolFourDrawsItsTrailFiftyLeftAndAHundredAboveTheFinger) {
    player->playUntil(5);
    player->ready();
    const Vec2 offset{-50, 100};
    // Higher on the face than the other stroke, so that the finger's own track also lies on skin.
    const Vec2 trailFrom{240, 760}, trailTo{400, 760};
    const Vec2 kOnTrail[] = {{250, 760}, {320, 760}, {390, 760}};
    const Vec2 from = trailFrom - offset, to = trailTo - offset;
    Snapshot before = snapshot();
    ASSERT_TRUE(before.ok());
    for (Vec2 p : kOnTrail)
        ASSERT_EQ(before.alpha(p - offset), 255)
            << "face under the finger at " << (p - offset).x << ", " << (p - offset).y;
    player->take(4);
    player->move(from);
    player->move(to);
    Snapshot after = snapshot();
    for (Vec2 p : kOnTrail) EXPECT_EQ(after.alpha(p), 0) << "offset trail at " << p.x << ", " << p.y;
    for (Vec2 p : kOnTrail) EXPECT_EQ(after.alpha(p - offset), 255) << "under the finger at " << p.x;
    EXPECT_EQ(player->sprite("use_Tools[4]")->position(), to) << "the held tool stays at the finger";
}

// Squeezed for a banner, the scene is still snapshotted at full size and squeezed back afterwards.
TEST_F(SpaPaintTest, FaceSnapshotUnderABannerSqueezeIsTakenAtFullSize) {
    world->frames(1);
    ASSERT_EQ(world->sceneClass(), "Spa_View");
    world->store().setFloat("AdScale", 0.9f);
    world->director().runningScene()->setScaleY(0.9f);
    player->playUntil(2);  // step 2 snapshots the face
    world->wait(1.1);
    Snapshot snap = snapshot();
    ASSERT_TRUE(snap.ok());
    // Near the top of the head and the bottom of the body: skin at full size, beyond the squeezed
    // figure's ends at 0.9 (the squeeze is about the middle of the screen).
    EXPECT_EQ(snap.alpha({320, 940}), 255);
    EXPECT_EQ(snap.alpha({320, 110}), 255);
    EXPECT_FLOAT_EQ(world->director().runningScene()->scaleY(), 0.9f);
}

TEST_F(SpaPaintTest, FinishedMaskShowsWhole) {
    player->playUntil(2);
    player->ready();
    player->paintMask(2, 18);
    ASSERT_EQ(player->step(), 3);
    Snapshot after = snapshot();
    ASSERT_TRUE(after.ok());
    for (Vec2 p : kOffTrail) EXPECT_EQ(after.alpha(p), 0) << p.x << ", " << p.y;
}

}  // namespace
