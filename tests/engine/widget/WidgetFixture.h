#pragma once
// A running scene with a game layer that records the touches its all-at-once listener hears,
// on a fresh director whose assets are this folder's fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "event/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"

// This folder's fixtures, as the build names them: not from __FILE__, which a compiler cache may make
// relative to the build.
inline std::string widgetDataDir() { return BRIDE_TEST_DATA_DIR; }

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        auto& d = engine::Director::get();
        ASSERT_TRUE(d.files().setAssetRoot(widgetDataDir()));
        auto scene = engine::Scene::create();
        layer = scene->addChild(std::make_unique<engine::GameLayer>());
        auto listener = std::make_unique<engine::TouchAllAtOnceListener>();
        listener->onTouchesBegan = [this](const std::vector<engine::Touch>& t) { layerBegan += int(t.size()); };
        listener->onTouchesEnded = [this](const std::vector<engine::Touch>& t) { layerEnded += int(t.size()); };
        d.dispatcher().addListener(std::move(listener), layer);
        d.runWithScene(std::move(scene));
    }
    void TearDown() override { engine::Director::reset(); }

    // One touch event, delivered in the next frame.
    void touch(engine::TouchPhase phase, float x, float y) {
        engine::Director::get().queueTouch(phase, {x, y});
        frames(1);
    }
    void tap(float x, float y) {
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick();
    }

    engine::GameLayer* layer = nullptr;
    int layerBegan = 0, layerEnded = 0;
};
