// One engine frame of animated sprites: 500 with the render on the null backend (what a frame queues and
// batches), and 10,000 with the logic only (actions, scheduler, the frame's bookkeeping).
#include <benchmark/benchmark.h>

#include "action/Action.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kColumns = 25;

void buildScene(int sprites) {
    Director::reset();
    Director& d = Director::get();
    Image image;
    image.width = image.height = 16;
    image.rgba.assign(16 * 16 * 4, 255);
    TexturePtr texture = d.renderer().textures().fromImage(image, "");
    auto scene = Scene::create();
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = scene->addChild(Sprite::createWithTexture(texture), i % 3);
        const Vec2 home{float(20 + (i % kColumns) * 24), float(20 + (i / kColumns % 22) * 50)};
        s->setPosition(home);
        // Staggered lengths so that sequences end on different frames.
        const double step = 0.2 + 0.01 * (i % 17);
        s->runAction(actions::repeatForever(actions::seq(actions::moveBy(step, {10, 0}), actions::rotateBy(step, 45),
                                                         actions::fadeTo(step, 128), actions::scaleTo(step, 1.2f),
                                                         actions::moveTo(step, home), actions::fadeTo(step, 255),
                                                         actions::scaleTo(step, 1.0f), actions::callback([] {}))));
    }
    d.runWithScene(std::move(scene));
}

void BM_EngineFrame500Sprites(benchmark::State& state) {
    buildScene(500);
    Director& d = Director::get();
    for (int i = 0; i < 120; ++i) d.tick();  // warm up past the first sequence ends
    for (auto _ : state) {
        d.tick();
        d.render();
    }
    state.counters["draw_calls"] = double(d.renderer().lastFrameStats().drawCalls);
    state.counters["quads"] = double(d.renderer().lastFrameStats().commands);
    Director::reset();
}
BENCHMARK(BM_EngineFrame500Sprites)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EngineFrame10000SpritesLogicOnly(benchmark::State& state) {
    buildScene(10000);
    Director& d = Director::get();
    for (int i = 0; i < 120; ++i) d.tick();
    for (auto _ : state) d.tick();
    Director::reset();
}
BENCHMARK(BM_EngineFrame10000SpritesLogicOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
