#pragma once
// A game on the virtual clock showing one activity, for the activity benchmarks: offscreen GL where it can
// be had (else the null backend, named in `backend`), driven by queued touches, one frame each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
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
    // One move of the held tool per iteration, between `a` and `b`, with the draw calls each one makes; with
    // `finishEach`, each move also waits for the GPU.
    void measureStrokes(benchmark::State& state, engine::Vec2 a, engine::Vec2 b, bool finishEach) {
        engine::RenderBackend& gpu = engine::Director::get().renderer().backend();
        uint64_t calls = 0, strokes = 0;
        bool toB = true;
        for (auto _ : state) {
            const uint64_t before = gpu.stats().drawCalls;
            touch(engine::TouchPhase::Moved, toB ? b : a);
            calls += gpu.stats().drawCalls - before;
            if (finishEach) finish();
            ++strokes;
            toB = !toB;
        }
        if (calls == 0) state.SkipWithError("no stamp was drawn (assets missing?)");
        state.counters["draw_calls_per_stroke"] = double(calls) / double(strokes ? strokes : 1);
        state.SetLabel(backend);
    }
    // One frame per iteration with all `drops` water drops falling: untimed, every drop is started again
    // each `fallFrames` frames; with `finishEach`, each frame also waits for the GPU.
    void measureFallingDrops(benchmark::State& state, int drops, int fallFrames, bool finishEach) {
        engine::Director& d = engine::Director::get();
        int framesLeft = 0;
        for (auto _ : state) {
            if (framesLeft == 0) {
                // Each call starts one drop, picked at random.
                while (!allFalling(drops)) view()->Drop_Animation();
                framesLeft = fallFrames;
            }
            const auto start = std::chrono::steady_clock::now();
            d.tick();
            d.render();
            if (finishEach) finish();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            --framesLeft;
        }
        state.counters["draw_calls"] = double(d.renderer().lastFrameStats().drawCalls);
        state.counters["quads"] = double(d.renderer().lastFrameStats().commands);
        state.SetLabel(backend);
    }
    const char* backend;

private:
    bool allFalling(int drops) const {
        for (int i = 1; i <= drops; ++i) {
            auto* drop = view()->childByName("water_Drops[" + std::to_string(i) + "]");
            if (!drop || drop->numberOfRunningActions() == 0) return false;
        }
        return true;
    }

    RecordingHost host_;
    engine::LogCapture logs_;
    Runtime runtime_;
};
