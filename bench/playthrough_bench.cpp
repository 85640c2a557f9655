// The whole-game play-through as bride-sim plays it (tests/playthrough/whole_game.sim from a fresh install):
// its wall time, and game seconds played per wall second, logic only (the driver as it runs, rendering only
// what the game draws into its own textures) and with the screen rendered after every frame.
//   build/release/bench/playthrough_bench --benchmark_repetitions=9   (medians of the repetitions)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/ImageReserve.h"
#include "scene/Director.h"
#include "common/ScriptLine.h"
#include "sim/SimDriver.h"
#include "sim/SimOptions.h"
#include "sim/SimSession.h"

namespace {

std::vector<sim::Command> wholeGame() {
    std::ifstream in(std::string(BRIDE_PLAYTHROUGH_DIR) + "/whole_game.sim");
    std::vector<sim::Command> commands;
    for (std::string line; std::getline(in, line);)
        if (auto parsed = sim::parseScriptLine(line); parsed.command) commands.push_back(*parsed.command);
    return commands;
}

void playWholeGame(benchmark::State& state, bool renderEveryFrame) {
    static const std::vector<sim::Command> commands = wholeGame();
    if (commands.empty()) {
        state.SkipWithError("whole_game.sim not found");
        return;
    }
    double gameSeconds = 0;
    double reserveBytes = 0, reserveHits = 0;
    for (auto _ : state) {
        // Each play-through starts as a fresh process does, with no decoded images kept from the last.
        engine::imageReserve().clear();
        const size_t hitsBefore = engine::imageReserve().hits();
        sim::SimOptions options;
        options.assets = BRIDE_ASSET_DIR;
        sim::SimSession session;
        std::string error;
        if (session.start(options, error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::ostringstream out;
        sim::SimDriver driver(session, out);
        if (renderEveryFrame) driver.afterEachFrame([] { engine::Director::get().render(); });
        for (const auto& c : commands)
            if (driver.execute(c).status != 0) {
                state.SkipWithError("the play-through failed");
                return;
            }
        gameSeconds += engine::Director::get().elapsedSeconds();
        reserveBytes = std::max(reserveBytes, double(engine::imageReserve().bytes()));
        reserveHits = double(engine::imageReserve().hits() - hitsBefore);
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = gameSeconds / double(state.iterations());
    // The reserve of decoded images: its size at the end, and the decodes it saved in one play-through.
    state.counters["reserve_MB_at_end"] = reserveBytes / 1e6;
    state.counters["reserve_hits"] = reserveHits;
}

void BM_WholeGameLogicOnly(benchmark::State& state) { playWholeGame(state, false); }
void BM_WholeGameRenderingEveryFrame(benchmark::State& state) { playWholeGame(state, true); }

BENCHMARK(BM_WholeGameLogicOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WholeGameRenderingEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
