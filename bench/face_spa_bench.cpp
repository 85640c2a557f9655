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
    bench.measureStrokes(state, kStrokeA, kStrokeB, true);
    if (bench.view()->step() != 2) state.SkipWithError("the strokes finished the mask");
}
BENCHMARK(BM_PaintMove40Units)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ShowerFrameAllDropsFalling(benchmark::State& state) {
    SpaBench bench;
    bench.toMaskStep();
    bench.touch(TouchPhase::Began, kMaskTool);
    for (Vec2 p : kCheckPoints) bench.touch(TouchPhase::Moved, p);
    bench.touch(TouchPhase::Ended, kCheckPoints[17]);
    bench.tap(kShowerTap);
    bench.wait(2.0);  // the shower is running
    bench.measureFallingDrops(state, kDrops, kFallFrames, true);
}
// 600 frames stay inside the 15 s shower.
BENCHMARK(BM_ShowerFrameAllDropsFalling)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
