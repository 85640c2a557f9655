// The leg spa's two hot paths: one frame of the first shower with all 29 drops falling, and one wax move of
// 40 design units (stamps, coverage, the immediate render into the paint texture). Both run on the
// offscreen GL backend when one can be made, otherwise on the null backend.
#include "ActivityBench.h"

#include <chrono>
#include <memory>
#include <string>

#include "activities/ActivityTable.h"
#include "activities/leg_spa/LegPositions.h"
#include "activities/leg_spa/Leg_Spa.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace {

using namespace engine;

constexpr Vec2 kSoap{318, 196}, kTowel{300, 150}, kTweezers{297, 136}, kWax{324, 177}, kShowerTap{585, 770};
constexpr Vec2 kTowelAt[] = {{105, 580}, {275, 600}, {290, 350}};
// Two fingers 40 units apart whose wax box (70 left of and 80 above the finger) meets no foam mark.
constexpr Vec2 kStrokeA{380, 850}, kStrokeB{420, 850};
constexpr int kFallFrames = 25;  // a fall lasts 30 frames; measure inside it

Vec2 vec(kit::DesignPt p) { return {p.x, p.y}; }

// A game on the virtual clock showing the leg spa, driven by queued touches.
class LegBench : public ActivityBench<Leg_Spa> {
public:
    LegBench() : ActivityBench(&createActivity<Leg_Spa>) {}
    void jiggle(Vec2 p, int moves) {
        for (int i = 0; i < moves; ++i) touch(TouchPhase::Moved, p + Vec2{i % 2 ? 1.0f : -1.0f, 0});
    }
    // The legs soaped: the shower is armed.
    void soap() {
        wait(2.6);
        touch(TouchPhase::Began, kSoap);
        for (int m = 0; m < leg::kFoamMarks && view()->step() == 1; ++m) jiggle(vec(leg::kFoamAt[m]), 26);
        touch(TouchPhase::Ended, kSoap);
        wait(2.6);
    }
    // Soap, shower, towel and tweezers done; the wax is in the panel and its hint has started.
    void toWaxStep() {
        soap();
        tap(kShowerTap);
        wait(17.1);
        touch(TouchPhase::Began, kTowel);
        for (Vec2 p : kTowelAt) jiggle(p, 86);
        touch(TouchPhase::Ended, kTowel);
        wait(2.6);
        touch(TouchPhase::Began, kTweezers);
        for (kit::DesignPt hair : leg::kLongHairAt) touch(TouchPhase::Moved, vec(hair) - Vec2{50, 200});
        touch(TouchPhase::Ended, kTweezers);
        wait(2.6);
    }
};

void BM_WaxMove40Units(benchmark::State& state) {
    LegBench bench;
    bench.toWaxStep();
    if (bench.view()->step() != 5) state.SkipWithError("the level did not reach the wax step");
    bench.touch(TouchPhase::Began, kWax);
    bench.touch(TouchPhase::Moved, kStrokeA);
    bench.measureStrokes(state, kStrokeA, kStrokeB, false);
    if (bench.view()->step() != 5) state.SkipWithError("the strokes finished the wax");
}
BENCHMARK(BM_WaxMove40Units)->Unit(benchmark::kMicrosecond);

void BM_ShowerFrameAllDropsFalling(benchmark::State& state) {
    LegBench bench;
    bench.soap();
    bench.tap(kShowerTap);
    bench.wait(2.0);  // the shower is running
    if (bench.view()->step() != 3) state.SkipWithError("the shower did not start");
    bench.measureFallingDrops(state, leg::kFoamMarks, kFallFrames, false);
}
// 600 frames stay inside the 15 s shower.
BENCHMARK(BM_ShowerFrameAllDropsFalling)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
