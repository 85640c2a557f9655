#pragma once
// Helpers for engine tests: a fresh director with a running scene, frame stepping, plain textures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace enginetest {

using namespace engine;

// Each test starts from a fresh director with one running scene.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        auto scene = Scene::create();
        scene_ = scene.get();
        Director::get().runWithScene(std::move(scene));
    }
    void TearDown() override {
        Director::reset();
        MainThreadQueue::shared().discard();  // the queue outlives the director: a test's work dies with it
    }

    static Director& director() { return Director::get(); }
    // Runs frames until the frame counter reaches `frame`.
    static void runUntilFrame(uint64_t frame) {
        while (director().frameCount() < frame) director().tick();
    }
    static void runFrames(int n) {
        for (int i = 0; i < n; ++i) director().tick();
    }

    Scene* scene_ = nullptr;
};

// A w × h texture of one opaque colour, made without any asset file.
inline TexturePtr solidTexture(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    return Director::get().renderer().textures().fromImage(image, "");
}

// A node that records when it is destroyed.
class WatchedNode : public Node {
public:
    explicit WatchedNode(bool* destroyed) : destroyed_(destroyed) {}
    ~WatchedNode() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

}  // namespace enginetest
