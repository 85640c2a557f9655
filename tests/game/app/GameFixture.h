#pragma once
// A fresh director on a virtual clock, a recording host and audio, and a memory store, for game tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdNetwork.h"
#include "app/GameApp.h"
#include "app/Runtime.h"
#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "common/RecordingHost.h"

class GameFixture : public ::testing::Test {
protected:
    // 2026-01-01 12:00:00 UTC.
    static constexpr int64_t kStartMillis = 1767268800000;

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        freshDirector(engine::makeMemoryStore());
    }

    void TearDown() override {
        app.reset();
        Runtime::resetSingletons();
    }

    // A new director (as after a process restart) with this store; the clock keeps its time.
    // The game's own start sequence is what these tests look at, so they set the services up by hand.
    void freshDirector(std::unique_ptr<engine::SettingsStore> s, int64_t nowMillis = kStartMillis) {
        app.reset();
        Runtime::resetSingletons();
        setHostActivity(&host);
        auto& d = engine::Director::get();
        auto c = std::make_unique<engine::VirtualClock>(nowMillis);
        clock = c.get();
        d.setClock(std::move(c));
        auto a = std::make_unique<engine::RecordingAudio>();
        audio = a.get();
        d.setAudio(std::move(a));
        d.setStore(std::move(s));
    }

    void start() {
        app = std::make_unique<GameApp>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick();
    }

    engine::SettingsStore& store() { return engine::Director::get().store(); }

    // The names of the host methods called since the last look, in order.
    std::vector<std::string> hostCalls() {
        std::vector<std::string> names;
        for (const auto& c : host.takeCalls()) names.push_back(c.name);
        return names;
    }

    // The placeholder assets are not built for these tests; their "not found" lines stay out of the output.
    engine::LogCapture quiet;
    RecordingHost host;
    engine::VirtualClock* clock = nullptr;
    engine::RecordingAudio* audio = nullptr;
    std::unique_ptr<GameApp> app;
};
