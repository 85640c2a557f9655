// Every registered scene on the offscreen GL backend: the time to enter it (create it, load its images,
// run its first frame and draw it, the GPU finished), and what it costs to draw at rest and at its busiest
// (draw calls, the least draw calls the frame needs, quads, overdraw in screens, texture memory), as
// counters. Also a driver session: game seconds per wall second of the start sequence and the title,
// with and without a GL frame every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LeastDrawCalls.h"
#include "app/Runtime.h"
#include "app/SceneRegistry.h"
#include "common/RecordingHost.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

using namespace engine;

// bench::leastDrawCalls of the last frame drawn.
size_t lastFrameLeast = 0;

constexpr int kWidth = 640, kHeight = 1136;
constexpr double kScreen = double(kWidth) * kHeight;
constexpr int kRestFrames = 12 * 60;  // entrances and timed effects are over by then

// A game on the virtual clock with a GL renderer (the null one when no GL can be had).
class Game {
public:
    explicit Game(bool gl = true) {
        RuntimeServices services;
        services.clock = std::make_unique<VirtualClock>();
        services.audio = std::make_unique<RecordingAudio>();
        services.store = makeMemoryStore();
        std::string why;
        auto backend = gl ? makeGlesOffscreenBackend(kWidth, kHeight, &why) : nullptr;
        hasGl = backend != nullptr;
        services.renderer = std::make_unique<Renderer>(backend ? std::move(backend) : makeNullBackend());
        // The least-calls figure costs time: worked out for each frame drawn, kept for the next frameFigures.
        services.renderer->setFrameObserver(
            [](const std::vector<QuadCommand>& cmds) { lastFrameLeast = bench::leastDrawCalls(cmds); });
        services.assetRoot = BRIDE_ASSET_DIR;
        services.seed = 1;
        services.host = &host;
        std::string error;
        started = runtime.start(std::move(services), error);
    }
    ~Game() { runtime.stop(); }
    Director& director() { return Director::get(); }
    void step() { runtime.step(); }
    // Draws the frame and waits for the GPU to finish it.
    void render() {
        director().render();
        std::vector<uint8_t> px;
        director().renderer().backend().readPixels(0, 0, 1, 1, px);
        benchmark::DoNotOptimize(px.data());
    }
    // An empty scene in place of whatever runs, its images let go.
    void empty() {
        director().replaceScene(Scene::create());
        step();
        director().renderer().textures().clear();
    }

    bool hasGl = false, started = false;
    Runtime runtime;

private:
    RecordingHost host;
    LogCapture quiet;
};

// `least` is the fewest draw calls the frame's quads need with their textures (atlas pages), blends and
// programs, as far as their order allows (bench::leastDrawCalls: quads in layers, each one above the
// highest earlier quad it overlaps that cannot share its batch, one call per texture, blend and program
// in a layer); `calls` over `least` is how far the renderer's batching is from it.
struct Figures {
    double calls = 0, least = 0, quads = 0, overdraw = 0, textureMB = 0;
    void atLeast(const Figures& f) {
        calls = std::max(calls, f.calls), least = std::max(least, f.least), quads = std::max(quads, f.quads);
        overdraw = std::max(overdraw, f.overdraw), textureMB = std::max(textureMB, f.textureMB);
    }
};

Figures frameFigures(Director& d) {
    const RenderStats& s = d.renderer().lastFrameStats();
    return {double(s.drawCalls), double(lastFrameLeast), double(s.commands), s.pixels / kScreen,
            double(d.renderer().textures().bytesInUse()) / 1e6};
}

void BM_EnterScene(benchmark::State& state, const std::string& className) {
    Game game;
    if (!game.started) return state.SkipWithError("the game did not start");
    for (auto _ : state) {
        state.PauseTiming();
        game.empty();
        state.ResumeTiming();
        game.director().replaceScene(createSceneByClass(className));
        game.step();
        game.render();
    }
    // Untimed: run it to rest, drawing every frame, and keep the busiest figures on the way.
    Figures busiest, rest;
    for (int f = 0; f < kRestFrames; ++f) {
        game.step();
        game.render();
        rest = frameFigures(game.director());
        busiest.atLeast(rest);
    }
    state.counters["rest_calls"] = rest.calls;
    state.counters["rest_least_calls"] = rest.least;
    state.counters["rest_quads"] = rest.quads;
    state.counters["rest_overdraw"] = rest.overdraw;
    state.counters["rest_textureMB"] = rest.textureMB;
    state.counters["busy_calls"] = busiest.calls;
    state.counters["busy_least_calls"] = busiest.least;
    state.counters["busy_quads"] = busiest.quads;
    state.counters["busy_overdraw"] = busiest.overdraw;
    state.counters["busy_textureMB"] = busiest.textureMB;
    state.SetLabel(game.hasGl ? "gles" : "null");
}

// The phone's first minutes: the start sequence, the splash and the title screen left alone.
void BM_DriverSession(benchmark::State& state) {
    const bool renderEveryFrame = state.range(0) != 0;
    const int frames = int(state.range(1)) * 60;
    double gameSeconds = 0;
    for (auto _ : state) {
        Game game(renderEveryFrame);
        if (!game.started) return state.SkipWithError("the game did not start");
        for (int f = 0; f < frames; ++f) {
            game.step();
            if (renderEveryFrame) game.render();
        }
        gameSeconds += frames / 60.0;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

// Registered from main: the scene table is built by other files' static data.
void registerSceneBenchmarks() {
    for (const std::string& name : sceneClassNames())
        benchmark::RegisterBenchmark(("BM_EnterScene/" + name).c_str(), BM_EnterScene, name)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

}  // namespace

// Ten minutes without drawing (as the driver runs a script), one minute drawing every frame.
BENCHMARK(BM_DriverSession)
    ->ArgNames({"render", "seconds"})
    ->Args({0, 600})
    ->Args({1, 60})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    registerSceneBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
