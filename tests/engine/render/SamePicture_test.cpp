// A frame drawing the same picture as the last is not drawn; anything that changes what it shows is.
#include <gtest/gtest.h>

#include <functional>

#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

class SamePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        const std::vector<uint8_t> px(16, 255);
        texture = renderer().textures().create(2, 2, px.data(), "");
        auto s = Sprite::createWithTexture(texture);
        s->setPosition(100, 100);
        sprite = root.addChild(std::move(s));
        auto canvas = RenderTexture::create(8, 8);
        paint = root.addChild(std::move(canvas));
        paint->setPosition(300, 300);
        paint->clear(Color4F{1, 0, 0, 1});  // shown whole: a later clear leaves the commands as they are
    }
    void TearDown() override { Director::reset(); }
    Renderer& renderer() { return Director::get().renderer(); }
    // Whether the frame was drawn, told by the renderer and seen in the backend's draw calls.
    bool frame(Node& scene, int w = 640, bool force = false) {
        const uint64_t before = renderer().backend().stats().drawCalls;
        const bool drew = renderer().renderFrameIfChanged(scene, w, 1136, Size(640, 1136), force);
        EXPECT_EQ(drew, renderer().backend().stats().drawCalls > before);
        return drew;
    }

    Node root;
    TexturePtr texture;
    Sprite* sprite = nullptr;
    RenderTexture* paint = nullptr;
};

}  // namespace

TEST_F(SamePictureTest, AStillFrameIsSkippedAndEachChangeDrawsOnce) {
    ASSERT_TRUE(frame(root));
    const RenderStats drawn = renderer().lastFrameStats();
    EXPECT_FALSE(frame(root));
    EXPECT_FALSE(frame(root));
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, drawn.drawCalls);  // `stats` figures stay those of the picture

    Node other;  // another scene of the same commands
    auto copy = Sprite::createWithTexture(texture);
    copy->setPosition(100, 100);
    other.addChild(std::move(copy));
    const std::vector<uint8_t> px(4, 255);
    struct Change {
        const char* what;
        std::function<void()> make;
        Node* scene;
        int width;
        bool force;
    };
    const Change changes[] = {
        {"a moved sprite", [&] { sprite->setPosition(101, 100); }, &root, 640, false},
        {"a texture made, not drawn", [&] { renderer().textures().create(1, 1, px.data(), ""); }, &root, 640, false},
        {"a render texture drawn into",
         [&] {
             paint->clear(Color4F{0, 1, 0, 1});
         },
         &root, 640, false},
        {"another target size", [] {}, &root, 320, false},
        {"another scene of the same commands", [] {}, &other, 320, false},
        {"a redraw the host asks for", [] {}, &other, 320, true},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_TRUE(frame(*c.scene, c.width, c.force)) << c.what;
        EXPECT_FALSE(frame(*c.scene, c.width)) << "again after " << c.what;
    }
}
