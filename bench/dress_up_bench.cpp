// The dress-up scenes at rest, their draw calls against the texture and blend changes the frame needs
// (hue sprites carry their own matrix, so each is a call of its own), and one slider move that re-tints a
// layer: the touch, the frame and its render. On the offscreen GL backend when one can be made.
#include "ActivityBench.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "activities/ActivityTable.h"
#include "activities/dress_up/DressUpScene.h"
#include "render/RenderQueue.h"
#include "scene/Director.h"
#include "widget/Slider.h"

namespace {

using namespace engine;

class DressBench : public ActivityBench<DressUpScene> {
public:
    explicit DressBench(std::unique_ptr<Scene> (*create)()) : ActivityBench(create) {
        wait(3.0);  // the list has run through, the panel has opened
    }
};

// The changes of texture or blend along the frame's drawing order: the fewest calls any batching could reach.
int textureAndBlendChanges() {
    Director& d = Director::get();
    RenderQueue queue;
    d.runningScene()->visit(queue, Affine::identity(), 255);
    const Size design = d.designSize();
    std::erase_if(queue.commands(), [&](const QuadCommand& c) {
        float minX = c.quad[0].pos.x, maxX = minX, minY = c.quad[0].pos.y, maxY = minY;
        for (const Vertex& v : c.quad) {
            minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
            minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
        }
        return maxX <= 0 || maxY <= 0 || minX >= design.width || minY >= design.height;
    });
    queue.sortByGlobalZ();
    int changes = 0;
    const QuadCommand* last = nullptr;
    for (const QuadCommand& c : queue.commands()) {
        if (!last || last->texture != c.texture || !(last->blend == c.blend)) ++changes;
        last = &c;
    }
    return changes;
}

void BM_SceneAtRest(benchmark::State& state, std::unique_ptr<Scene> (*create)()) {
    DressBench bench(create);
    Director& d = Director::get();
    for (auto _ : state) d.render();
    const double calls = double(d.renderer().lastFrameStats().drawCalls);
    const double needed = double(textureAndBlendChanges());
    state.counters["draw_calls"] = calls;
    state.counters["texture_blend_changes"] = needed;
    state.counters["ratio"] = needed > 0 ? calls / needed : 0;
    state.SetLabel(bench.backend);
}
BENCHMARK_CAPTURE(BM_SceneAtRest, Makup_up, &createActivity<Makup_up>)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneAtRest, Garment_View, &createActivity<Garment_View>)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneAtRest, Dressup_View, &createActivity<Dressup_View>)->Unit(benchmark::kMicrosecond);

// One move of a finger holding the slider's thumb: the value, the colour slots, the layer's hue, one frame.
void BM_SliderMoveRetints(benchmark::State& state) {
    DressBench bench(&createActivity<Dressup_View>);
    Director& d = Director::get();
    Slider* slider = bench.view()->colourSlider();
    const Size track = slider->contentSize();
    auto at = [&](float v) { return slider->convertToWorldSpace({track.width * v, track.height / 2}); };
    d.queueTouch(TouchPhase::Began, slider->convertToWorldSpace(slider->thumbPosition()));
    d.tick();
    float v = 0;
    for (auto _ : state) {
        v = v >= 0.9f ? 0.05f : v + 0.05f;
        d.queueTouch(TouchPhase::Moved, at(v));
        d.tick();
        d.render();
    }
    if (std::abs(slider->value() - v) > 0.01f) state.SkipWithError("the slider did not follow the finger");
    state.SetLabel(bench.backend);
}
BENCHMARK(BM_SliderMoveRetints)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
