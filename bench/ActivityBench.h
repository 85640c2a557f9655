#pragma once
// A game on the virtual clock showing one activity, for the activity benchmarks: offscreen GL where it can
// be had (else the null backend, named in `backend`), driven by queued touches, one frame each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "common/RecordingHost.h"

template <class View>
class ActivityBench {
public:
    explicit ActivityBench(std::unique_ptr<engine::Scene> (*create)()) {
        using namespace engine;
        RuntimeServices services;
        services.clock = std::make_unique<VirtualClock>();
        services.audio = std::make_unique<RecordingAudio>();
        services.store = makeMemoryStore();
        auto gl = makeGlesOffscreenBackend(640, 1136, nullptr);
        backend = gl ? "gles" : "null";
        services.renderer = std::make_unique<Renderer>(gl ? std::move(gl) : makeNullBackend());
        services.assetRoot = BRIDE_ASSET_DIR;
        services.seed = 1;
        services.host = &host_;
        std::string error;
        runtime_.start(std::move(services), error);
        Director::get().replaceScene(create());
        runtime_.step();
    }
    View* view() const {
        engine::Scene* s = engine::Director::get().runningScene();
        return s ? dynamic_cast<View*>(s->mainLayer()) : nullptr;
    }
    void touch(engine::TouchPhase phase, engine::Vec2 p) {
        engine::Director::get().queueTouch(phase, p);
        runtime_.step();
    }
    void tap(engine::Vec2 p) { touch(engine::TouchPhase::Began, p), touch(engine::TouchPhase::Ended, p); }
    void wait(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) runtime_.step();
    }
    // Waits for the GPU to finish what was drawn (the target drawn into last).
    void finish() {
        std::vector<uint8_t> px;
        engine::Director::get().renderer().backend().readPixels(0, 0, 1, 1, px);
        benchmark::DoNotOptimize(px.data());
    }
    const char* backend;

private:
    RecordingHost host_;
    engine::LogCapture logs_;
    Runtime runtime_;
};
