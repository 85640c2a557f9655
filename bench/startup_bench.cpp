// The first start on a fresh settings file: the start sequence through the first frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ads/AdNetwork.h"
#include "app/GameApp.h"
#include "app/Globals.h"
#include "bridge/NativeBridge.h"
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
    setHostActivity(&host);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        AdNetwork::resetInstance();
        NativeBridge::resetInstance();
        engine::Director::reset();
        resetGlobals();
        auto& director = engine::Director::get();
        director.setClock(std::make_unique<engine::VirtualClock>());
        director.setAudio(std::make_unique<engine::RecordingAudio>());
        director.files().setAssetRoot(assetRoot());
        state.ResumeTiming();

        director.setStore(engine::openSqliteStore((dir / "settings.db").string()));
        GameApp app;
        app.applicationDidFinishLaunching();
        director.tick();
        benchmark::DoNotOptimize(director.runningScene());
    }
    AdNetwork::resetInstance();
    NativeBridge::resetInstance();
    engine::Director::reset();
    setHostActivity(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstStartOnFreshStore)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
