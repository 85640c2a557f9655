// The hand henna's hot path: one painting move of 40 design units (the stamps, coverage over the 65 marks,
// the immediate render into the paint texture), and the draw calls it costs. On the offscreen GL backend when
// one can be made, otherwise on the null backend.
#include "ActivityBench.h"

#include <memory>
#include <string>

#include "activities/ActivityTable.h"
#include "activities/henna/Henna_View.h"
#include "scene/Director.h"

namespace {

using namespace engine;

constexpr Vec2 kConeInPanel{330, 130}, kFirstThumb{75, 125}, kConeWaiting{300, 310};
// Two fingers 40 units apart whose paint lands on the palm where no check point's box reaches.
constexpr Vec2 kStrokeA = Vec2{285, 450} - henna::kStampOffset;
constexpr Vec2 kStrokeB = Vec2{325, 450} - henna::kStampOffset;

class HennaBench : public ActivityBench<Henna_View> {
public:
    HennaBench() : ActivityBench(&createActivity<Hand_Mehandi>) {}
    // Design 1 chosen and the cone held.
    void holdCone() {
        tap(kConeInPanel);
        wait(2.1);
        tap(kFirstThumb);
        wait(1.1);
        touch(TouchPhase::Began, kConeWaiting);
    }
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
