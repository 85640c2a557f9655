// The hand henna's hot path: one painting move of 40 design units (the stamps, coverage over the 65 marks,
// the immediate render into the paint texture), and the draw calls it costs. On the offscreen GL backend when
// one can be made, otherwise on the null backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "activities/henna/Henna_View.h"
#include "app/Runtime.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "sim/RecordingHost.h"

namespace {

using namespace engine;

constexpr Vec2 kConeInPanel{330, 130}, kFirstThumb{75, 125}, kConeWaiting{300, 310};
// Two fingers 40 units apart whose paint lands on the palm where no check point's box reaches.
constexpr Vec2 kStrokeA = Vec2{285, 450} - henna::kStampOffset;
constexpr Vec2 kStrokeB = Vec2{325, 450} - henna::kStampOffset;

class HennaBench {
public:
    HennaBench() {
        RuntimeServices services;
        services.clock = std::make_unique<VirtualClock>();
        services.audio = std::make_unique<RecordingAudio>();
        services.store = makeMemoryStore();
        std::string why;
        auto gl = makeGlesOffscreenBackend(640, 1136, &why);
        backend = gl ? "gles" : "null";
        services.renderer = std::make_unique<Renderer>(gl ? std::move(gl) : makeNullBackend());
        services.assetRoot = BRIDE_ASSET_DIR;
        services.seed = 1;
        services.host = &host;
        services.firstScene = &Hand_Mehandi::createScene;
        std::string error;
        runtime.start(std::move(services), error);
    }
    Henna_View* view() const {
        Scene* s = Director::get().runningScene();
        return s ? dynamic_cast<Henna_View*>(s->mainLayer()) : nullptr;
    }
    void touch(TouchPhase phase, Vec2 p) {
        Director::get().queueTouch(phase, p);
        runtime.step();
    }
    void tap(Vec2 p) { touch(TouchPhase::Began, p), touch(TouchPhase::Ended, p); }
    void wait(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) runtime.step();
    }
    // Design 1 chosen and the cone held.
    void holdCone() {
        tap(kConeInPanel);
        wait(2.1);
        tap(kFirstThumb);
        wait(1.1);
        touch(TouchPhase::Began, kConeWaiting);
    }
    const char* backend;

private:
    RecordingHost host;
    LogCapture logs;
    Runtime runtime;
};

void BM_HennaPaintMove40Units(benchmark::State& state) {
    HennaBench bench;
    bench.holdCone();
    bench.touch(TouchPhase::Moved, kStrokeA);
    if (!bench.view() || bench.view()->activeTool() != 1) {
        state.SkipWithError("the cone was not taken");
        return;
    }
    RenderBackend& backend = Director::get().renderer().backend();
    uint64_t calls = 0, strokes = 0;
    bool toB = true;
    for (auto _ : state) {
        const uint64_t before = backend.stats().drawCalls;
        bench.touch(TouchPhase::Moved, toB ? kStrokeB : kStrokeA);
        calls += backend.stats().drawCalls - before;
        ++strokes;
        toB = !toB;
    }
    if (bench.view()->activeTool() != 1) state.SkipWithError("the strokes finished the painting");
    if (calls == 0) state.SkipWithError("no stamp was drawn (assets missing?)");
    state.counters["draw_calls_per_stroke"] = double(calls) / double(strokes ? strokes : 1);
    state.SetLabel(bench.backend);
}
BENCHMARK(BM_HennaPaintMove40Units)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
