// The first start on a fresh settings file: the start sequence through the first frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Runtime.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "sim/RecordingHost.h"

namespace {

// The asset set of this build, or another one named by BRIDE_ASSET_DIR.
std::string assetRoot() {
    const char* env = std::getenv("BRIDE_ASSET_DIR");
    return env && *env ? env : BRIDE_ASSET_DIR;
}

void BM_FirstStartOnFreshStore(benchmark::State& state) {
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

        services.store = engine::openSqliteStore((dir / "settings.db").string());
        std::string error;
        if (!runtime.start(std::move(services), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        runtime.step();
        benchmark::DoNotOptimize(engine::Director::get().runningScene());
    }
    runtime.stop();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstStartOnFreshStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
