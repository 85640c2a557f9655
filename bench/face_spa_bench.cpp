// The face spa's two hot paths: one painting move of 40 design units (stamps, coverage, the immediate
// render into the paint texture), and one frame of the scene during a shower with all 20 drops falling.
// Both run on the offscreen GL backend when one can be made, otherwise on the null backend.
#include "ActivityBench.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "activities/ActivityTable.h"
#include "activities/face_spa/Spa_View.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace {

using namespace engine;

constexpr Vec2 kTowelTool{318, 196}, kTowelThumb{143, 870}, kMaskTool{300, 188}, kShowerTap{585, 840};
// Two points 40 units apart on the face that no check point's box reaches.
constexpr Vec2 kStrokeA{300, 770}, kStrokeB{340, 770};
constexpr Vec2 kCheckPoints[] = {{257, 576}, {222, 618}, {184, 677}, {160, 744}, {216, 703}, {257, 647},
                                 {364, 570}, {412, 612}, {449, 675}, {472, 754}, {417, 695}, {373, 663},
                                 {316, 729}, {316, 814}, {257, 866}, {209, 898}, {322, 924}, {396, 918}};
constexpr int kDrops = 20;
constexpr int kFallFrames = 25;  // a fall lasts 30 frames; measure inside it

// A game on the virtual clock showing the face spa, driven by queued touches.
class SpaBench : public ActivityBench<Spa_View> {
public:
    SpaBench() : ActivityBench(&createActivity<Spa_View>) {}
    // Towel chosen, tool 2 slid in and its hint started.
    void toMaskStep() {
        wait(2.6);
        tap(kTowelTool);
        wait(0.6);
        tap(kTowelThumb);
        wait(2.6);
    }
};

void BM_PaintMove40Units(benchmark::State& state) {
    SpaBench bench;
    bench.toMaskStep();
    bench.touch(TouchPhase::Began, kMaskTool);
    bench.touch(TouchPhase::Moved, kStrokeA);
    RenderBackend& backend = Director::get().renderer().backend();
    uint64_t calls = 0, strokes = 0;
    bool toB = true;
    for (auto _ : state) {
        uint64_t before = backend.stats().drawCalls;
        bench.touch(TouchPhase::Moved, toB ? kStrokeB : kStrokeA);
        calls += backend.stats().drawCalls - before;
        bench.finish();
        ++strokes;
        toB = !toB;
    }
    if (bench.view()->step() != 2) state.SkipWithError("the strokes finished the mask");
    if (calls == 0) state.SkipWithError("no stamp was drawn (assets missing?)");
    state.counters["draw_calls_per_stroke"] = double(calls) / double(strokes ? strokes : 1);
    state.SetLabel(bench.backend);
}
BENCHMARK(BM_PaintMove40Units)->Unit(benchmark::kMicrosecond)->UseRealTime();

bool allFalling(Spa_View& view) {
    for (int i = 1; i <= kDrops; ++i) {
        auto* drop = view.childByName("water_Drops[" + std::to_string(i) + "]");
        if (!drop || drop->numberOfRunningActions() == 0) return false;
    }
    return true;
}

void BM_ShowerFrameAllDropsFalling(benchmark::State& state) {
    SpaBench bench;
    bench.toMaskStep();
    bench.touch(TouchPhase::Began, kMaskTool);
    for (Vec2 p : kCheckPoints) bench.touch(TouchPhase::Moved, p);
    bench.touch(TouchPhase::Ended, kCheckPoints[17]);
    bench.tap(kShowerTap);
    bench.wait(2.0);  // the shower is running
    Director& d = Director::get();
    int framesLeft = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {
            // Untimed: start a fall on every drop (each call picks one at random).
            while (!allFalling(*bench.view())) bench.view()->Drop_Animation();
            framesLeft = kFallFrames;
        }
        auto start = std::chrono::steady_clock::now();
        d.tick();
        d.render();
        bench.finish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        --framesLeft;
    }
    state.counters["draw_calls"] = double(d.renderer().lastFrameStats().drawCalls);
    state.counters["quads"] = double(d.renderer().lastFrameStats().commands);
    state.SetLabel(bench.backend);
}
// 600 frames stay inside the 15 s shower.
BENCHMARK(BM_ShowerFrameAllDropsFalling)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
