// The first start on a fresh settings file: the start sequence through the first frame, with the null
// renderer, and drawn as the driver draws it (the EGL context made, the splash's images uploaded, the
// first frame finished by the GPU).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "common/RecordingHost.h"

namespace {

// The asset set of this build, or another one named by BRIDE_ASSET_DIR.
std::string assetRoot() {
    const char* env = std::getenv("BRIDE_ASSET_DIR");
    return env && *env ? env : BRIDE_ASSET_DIR;
}

// Runs one first start per iteration; `drawn` adds the GL context and waits for the first frame's pixels.
void firstStart(benchmark::State& state, bool drawn) {
    const auto dir = std::filesystem::temp_directory_path() / ("bride_startup_bench_" + std::to_string(::getpid()));
    RecordingHost host;
    Runtime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        runtime.stop();
        std::filesystem::remove_all(dir);
        RuntimeServices services;
        services.clock = std::make_unique<engine::VirtualClock>();
        services.audio = std::make_unique<engine::RecordingAudio>();
        services.assetRoot = assetRoot();
        services.host = &host;
        state.ResumeTiming();

        std::string error;
        if (drawn) {
            auto backend = engine::makeGlesOffscreenBackend(640, 1136, &error);
            if (!backend) {
                state.SkipWithError(("no GL: " + error).c_str());
                break;
            }
            services.renderer = std::make_unique<engine::Renderer>(std::move(backend));
        }
        services.store = engine::openSqliteStore((dir / "settings.db").string());
        if (!runtime.start(std::move(services), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        runtime.step();
        if (drawn) {
            std::vector<uint8_t> px;
            engine::Director::get().renderer().backend().readPixels(0, 0, 1, 1, px);
            benchmark::DoNotOptimize(px.data());
        }
        benchmark::DoNotOptimize(engine::Director::get().runningScene());
    }
    runtime.stop();
    std::filesystem::remove_all(dir);
}

void BM_FirstStartOnFreshStore(benchmark::State& state) { firstStart(state, false); }
void BM_FirstStartOnFreshStoreDrawn(benchmark::State& state) { firstStart(state, true); }
BENCHMARK(BM_FirstStartOnFreshStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstStartOnFreshStoreDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
