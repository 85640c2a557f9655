// Our GLES2 renderer against SDL2's own SDL_Renderer on the same work: a frame of 40 overlapping
// full-screen sprites, and a reveal-paint stroke of 1,000 erase stamps into a full-screen render texture.
// Every iteration ends with a one-pixel readback so that the GPU work is inside the measurement.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kSprites = 40;
constexpr int kStamps = 1000;
constexpr int kStampSize = 32;

// Half-transparent full-screen pixels (straight alpha) in one of two tints.
std::vector<uint8_t> screenPixels(int tint) {
    std::vector<uint8_t> px(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(tint ? 40 : 220);
        px[i + 1] = uint8_t((i / 4) % 251);
        px[i + 2] = uint8_t(tint ? 220 : 40);
        px[i + 3] = 160;
    }
    return px;
}

std::vector<uint8_t> dotPixels() {
    return std::vector<uint8_t>(size_t(kStampSize) * kStampSize * 4, 255);
}

// Stamp i of the stroke: a diagonal across the screen, one design unit apart as a finger would leave them.
Vec2 stampPoint(int i) { return {40.0f + float(i % 560), 40.0f + float(i % 1000)}; }

bool setUpGl(benchmark::State& state) {
    Director::reset();
    std::string why;
    auto backend = makeGlesOffscreenBackend(kWidth, kHeight, &why);
    if (!backend) {
        state.SkipWithError(("no OpenGL ES 2: " + why).c_str());
        return false;
    }
    Director::get().setRenderer(std::make_unique<Renderer>(std::move(backend)));
    return true;
}

void finishGl() {
    std::vector<uint8_t> px;
    Director::get().renderer().backend().readPixels(0, 0, 1, 1, px);
    benchmark::DoNotOptimize(px.data());
}

TexturePtr glTexture(std::vector<uint8_t> straight, int w, int h) {
    return Director::get().renderer().textures().fromImage(Image{w, h, std::move(straight)}, "");
}

// --- ours ----------------------------------------------------------------------------------

void BM_Gles_FullScreenSprites(benchmark::State& state) {
    if (!setUpGl(state)) return;
    const int textures = int(state.range(0));
    TexturePtr tex[2] = {glTexture(screenPixels(0), kWidth, kHeight), glTexture(screenPixels(1), kWidth, kHeight)};
    Node root;
    for (int i = 0; i < kSprites; ++i) root.addChild(Sprite::createWithTexture(tex[i % textures]))->setPosition(320, 568);
    Renderer& renderer = Director::get().renderer();
    for (auto _ : state) {
        renderer.renderFrame(root, kWidth, kHeight, Size(kWidth, kHeight));
        finishGl();
    }
    state.counters["drawCalls"] = double(renderer.lastFrameStats().drawCalls);
    Director::reset();
}

// throwAway = 1 makes the stamp sprites per stroke as the game does; 0 draws prepared sprites, the same work
// as SDL_Renderer's copies.
void BM_Gles_PaintStroke(benchmark::State& state) {
    if (!setUpGl(state)) return;
    const bool throwAway = state.range(0) != 0;
    auto rt = RenderTexture::create(kWidth, kHeight);
    rt->clear({0.8f, 0.6f, 0.5f, 1});
    TexturePtr dot = glTexture(dotPixels(), kStampSize, kStampSize);
    auto makeStamp = [&](int i) {
        auto stamp = Sprite::createWithTexture(dot);
        stamp->setBlendFunc(blend::erase);
        stamp->setPosition(stampPoint(i));
        return stamp;
    };
    std::vector<std::unique_ptr<Sprite>> prepared;
    if (!throwAway)
        for (int i = 0; i < kStamps; ++i) prepared.push_back(makeStamp(i));
    RenderStats& stats = Director::get().renderer().backend().stats();
    uint64_t calls = 0;
    for (auto _ : state) {
        const uint64_t before = stats.drawCalls;
        rt->begin();
        for (int i = 0; i < kStamps; ++i) {
            if (throwAway)
                rt->draw(*makeStamp(i));
            else
                rt->draw(*prepared[size_t(i)]);
        }
        rt->end();
        calls = stats.drawCalls - before;
        finishGl();  // the render texture is the target begun last
    }
    state.counters["drawCalls"] = double(calls);
    prepared.clear();
    rt.reset();
    Director::reset();
}

// --- SDL_Renderer --------------------------------------------------------------------------

// An SDL renderer: "software" draws on a surface with the CPU; "window" is SDL_CreateRenderer on a hidden
// window (SDL's pick, on the offscreen video driver when there is no display).
struct SdlSetup {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ok = false;

    SdlSetup(bool software, benchmark::State& state) {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        if (software) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        } else {
            window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
            renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                              : nullptr;
        }
        if (!renderer) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(info.name);
        ok = true;
    }
    ~SdlSetup() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Texture* texture(const std::vector<uint8_t>& px, int w, int h, int access = SDL_TEXTUREACCESS_STATIC) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, w, h);
        if (t && access == SDL_TEXTUREACCESS_STATIC) SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        return t;
    }
    void finish() {
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
};

void BM_Sdl_FullScreenSprites(benchmark::State& state, bool software) {
    SdlSetup sdl(software, state);
    if (!sdl.ok) return;
    const int textures = int(state.range(0));
    SDL_Texture* tex[2] = {sdl.texture(screenPixels(0), kWidth, kHeight), sdl.texture(screenPixels(1), kWidth, kHeight)};
    for (SDL_Texture* t : tex) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.renderer);
        for (int i = 0; i < kSprites; ++i) SDL_RenderCopy(sdl.renderer, tex[i % textures], nullptr, nullptr);
        SDL_RenderPresent(sdl.renderer);
        sdl.finish();
    }
    for (SDL_Texture* t : tex) SDL_DestroyTexture(t);
}

void BM_Sdl_PaintStroke(benchmark::State& state, bool software) {
    SdlSetup sdl(software, state);
    if (!sdl.ok) return;
    SDL_Texture* target = sdl.texture({}, kWidth, kHeight, SDL_TEXTUREACCESS_TARGET);
    SDL_Texture* dot = sdl.texture(dotPixels(), kStampSize, kStampSize);
    // The erase blend where the renderer can compose it; the software renderer cannot, so it blends
    // the same pixels ordinarily.
    SDL_BlendMode erase = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA,
                                                     SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                     SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(dot, erase) != 0) SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl.renderer, target);
    SDL_SetRenderDrawColor(sdl.renderer, 204, 153, 128, 255);
    SDL_RenderClear(sdl.renderer);
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl.renderer, target);
        for (int i = 0; i < kStamps; ++i) {
            Vec2 p = stampPoint(i);
            SDL_FRect where{p.x - kStampSize / 2.0f, float(kHeight) - p.y - kStampSize / 2.0f, kStampSize, kStampSize};
            SDL_RenderCopyF(sdl.renderer, dot, nullptr, &where);
        }
        sdl.finish();
        SDL_SetRenderTarget(sdl.renderer, nullptr);
    }
    SDL_DestroyTexture(dot);
    SDL_DestroyTexture(target);
}

}  // namespace

BENCHMARK(BM_Gles_FullScreenSprites)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sdl_FullScreenSprites, software, true)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sdl_FullScreenSprites, window, false)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gles_PaintStroke)->ArgName("throwAway")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sdl_PaintStroke, software, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sdl_PaintStroke, window, false)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
