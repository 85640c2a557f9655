// A phone may drop the GL context of an app in the background, with every texture, page, program and
// render target on it. The game, sent to the background with a painting half done, its context destroyed
// and a new one made current, must show the same picture at its next frame (within one 8-bit step, where
// smooth sampling rounds). And memory given back on request is made again as it is drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/ActivityTable.h"
#include "activities/dress_up/DressUpScene.h"
#include "engine/render/RenderTestSupport.h"
#include "activities/face_spa/Spa_View.h"
#include "activities/henna/Henna_View.h"
#include "game/dress_up/DressPlayer.h"
#include "game/face_spa/SpaPlayer.h"
#include "game/henna/HennaPlayer.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/ImageReserve.h"
#include "render/Renderer.h"
#include "activities/hair_garland/Gajra_View.h"
#include "activities/leg_spa/Leg_Spa.h"
#include "scenes/Level_Screen.h"
#include "scenes/Main_Screen.h"

namespace {

using namespace engine;

constexpr int kWidth = 640, kHeight = 1136;

// One scene of each family, played to a moment where it shows something of its own.
struct Case {
    const char* name;
    std::unique_ptr<Scene> (*create)();
    void (*play)(ShellWorld&);
};

const Case kCases[] = {
    {"face_spa", &createActivity<Spa_View>,
     [](ShellWorld& w) {
         spa_test::SpaPlayer p(w);
         p.playUntil(2);
         p.ready();
         p.take(2);  // half the mask wiped off the face
         p.move({220, 700});
         p.move({420, 700});
         p.up({420, 700});
     }},
    {"hand_henna", &createActivity<Hand_Mehandi>,
     [](ShellWorld& w) {
         henna_test::HennaPlayer p(w);
         p.chooseDesign(1);
         p.takeCone();  // half the design painted
         p.paintPoints(0, p.variant().threshold / 2);
         p.up(p.paintFinger(p.variant().threshold / 2 - 1));
     }},
    {"dress_up", &createActivity<Dressup_View>,
     [](ShellWorld& w) {
         w.wait(2.5);
         dress_test::DressPlayer(w).putOn(3);
         w.wait(3.0);
     }},
    {"level_screen", &Level_Screen::createScene, [](ShellWorld& w) { w.wait(3.0); }},
    // And the other scenes, at rest or half painted.
    {"leg_henna", &createActivity<Leg_Mehandi>,
     [](ShellWorld& w) {
         henna_test::HennaPlayer p(w);
         p.chooseDesign(1);
         p.takeCone();
         p.paintPoints(0, p.variant().threshold / 2);
         p.up(p.paintFinger(p.variant().threshold / 2 - 1));
     }},
    {"leg_spa", &createActivity<Leg_Spa>, [](ShellWorld& w) { w.wait(3.0); }},
    {"makeup", &createActivity<Makup_up>, [](ShellWorld& w) { w.wait(3.0); }},
    {"jewellery", &createActivity<Garment_View>, [](ShellWorld& w) { w.wait(3.0); }},
    {"hair_garland", &createActivity<Gajra_View>, [](ShellWorld& w) { w.wait(3.0); }},
    {"title", &Main_Screen::createScene, [](ShellWorld& w) { w.wait(3.0); }},
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

using Difference = rendertest::FrameDifference;
Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    return rendertest::frameDifference(a, b);
}

double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class LostContext : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { start(); }

    // A fresh game in the case's scene, played to its moment.
    void start() {
        world_.reset();
        std::string why;
        std::unique_ptr<EglContext> context = EglContext::create(&why);
        if (!context) GTEST_SKIP() << "no OpenGL ES 2 offscreen context: " << why;
        context_ = context.get();
        auto backend = makeGlesBackend(std::move(context), kWidth, kHeight, &why);
        ASSERT_TRUE(backend) << why;
        auto create = GetParam().create;
        world_ = std::make_unique<ShellWorld>([&backend, create] {
            Director::get().setRenderer(std::make_unique<Renderer>(std::move(backend)));
            return create();
        });
        GetParam().play(*world_);
        world_->frames(1);
    }
    // The context is lost in the background and made anew.
    void loseContext() {
        textures().keepTargets();
        std::string why;
        ASSERT_TRUE(context_->renew(&why)) << why;
        ASSERT_TRUE(Director::get().renderer().restoreContext(&why)) << why;
    }
    // The scene a second on, with a finger drawn across the middle of the screen (painting where it paints).
    std::vector<uint8_t> playOn() {
        world_->drag({200, 640}, {440, 560}, 20);
        world_->wait(1.0);
        return screen();
    }

    std::vector<uint8_t> screen() {
        Director& d = Director::get();
        d.render();
        RenderBackend& b = d.renderer().backend();
        b.beginTarget(0, kWidth, kHeight, d.designSize());
        std::vector<uint8_t> px;
        EXPECT_TRUE(b.readPixels(0, 0, kWidth, kHeight, px));
        b.endTarget();
        return px;
    }
    TextureCache& textures() { return Director::get().renderer().textures(); }

    EglContext* context_ = nullptr;  // owned by the backend
    std::unique_ptr<ShellWorld> world_;
};

TEST_P(LostContext, TheNextFrameOnANewContextIsThePictureBeforeTheLoss) {
    auto start = std::chrono::steady_clock::now();
    const std::vector<uint8_t> before = screen();
    const double frameMs = millisSince(start);

    // To the background: what is painted is read back.
    start = std::chrono::steady_clock::now();
    const size_t kept = textures().keepTargets();
    const double keepMs = millisSince(start);
    std::string why;
    ASSERT_TRUE(context_->renew(&why)) << why;
    ASSERT_TRUE(Director::get().renderer().restoreContext(&why)) << why;

    start = std::chrono::steady_clock::now();
    const std::vector<uint8_t> after = screen();
    const double rebuildMs = millisSince(start);
    const Difference d = compare(before, after);
    EXPECT_LE(d.largest, 1) << d.differing << " pixels differ";
    EXPECT_LE(d.differing, size_t(kWidth * kHeight / 2000));
    std::printf(
        "[ figures  ] %s: read back %zu KB in %.1f ms; first frame on the new context %.1f ms (one before "
        "it %.1f ms), %zu KB of textures\n",
        GetParam().name, kept >> 10, keepMs, rebuildMs, frameMs, textures().bytesInUse() >> 10);
}

// Lost, then trimmed to what shows, and played on: the same pictures as a game that lost nothing.
TEST_P(LostContext, AfterALossAndATrimTheGamePlaysOnAsIfNothingHappened) {
    loseContext();
    textures().trim(true);
    const std::vector<uint8_t> recovered = playOn();
    start();
    const std::vector<uint8_t> untouched = playOn();
    const Difference d = compare(untouched, recovered);
    EXPECT_LE(d.largest, 1) << d.differing << " pixels differ";
    EXPECT_LE(d.differing, size_t(kWidth * kHeight / 2000));
}

TEST_P(LostContext, ATrimKeepsWhatIsOnScreenAndTheNextFramesAreTheSame) {
    const std::vector<uint8_t> before = screen();
    const size_t held = textures().bytesInUse();
    textures().trim(false);
    EXPECT_EQ(imageReserve().bytes(), 0u);
    EXPECT_LE(textures().bytesInUse(), held);
    const size_t scene = textures().bytesInUse();
    EXPECT_EQ(compare(before, screen()).differing, 0u);

    // The top level: only what the last frame drew stays, and drawing that frame again needs nothing back.
    textures().trim(true);
    const size_t shown = textures().bytesInUse();
    EXPECT_LE(shown, scene);
    const Difference d = compare(before, screen());
    EXPECT_EQ(d.differing, 0u) << "largest " << d.largest;
    EXPECT_EQ(textures().bytesInUse(), shown);
    std::printf("[ figures  ] %s: textures %zu KB, after a trim %zu KB, at the top level %zu KB\n", GetParam().name,
                held >> 10, scene >> 10, shown >> 10);
}

INSTANTIATE_TEST_SUITE_P(EachFamily, LostContext, ::testing::ValuesIn(kCases), caseName);

}  // namespace
