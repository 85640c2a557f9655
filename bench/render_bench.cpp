// Our GLES2 renderer against SDL2's own SDL_Renderer on the same work: a frame of 40 overlapping
// full-screen sprites, and the game's reveal-paint stroke of 1,000 erase stamps into a full-screen render
// texture.
// Every iteration ends with a one-pixel readback so that the GPU work is inside the measurement.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "activities/kit/StrokePainter.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/ImageDecode.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kSprites = 40;
constexpr int kStamps = 1000;
constexpr const char* kStampFile = "DOT.png";
constexpr float kStampScale = 0.8f;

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

// A stroke 1,000.5 units long: the painter stamps at 0, 1, ... 999 units along it, as stampPoint(i).
constexpr Vec2 kStrokeFrom{80, 100};
constexpr Vec2 kStrokeTo{80 + 0.28f * 1000.5f, 100 + 0.96f * 1000.5f};
Vec2 stampPoint(int i) { return kStrokeFrom + Vec2(0.28f, 0.96f) * float(i); }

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
    for (int i = 0; i < kSprites; ++i)
        root.addChild(Sprite::createWithTexture(tex[i % textures]))->setPosition(320, 568);
    Renderer& renderer = Director::get().renderer();
    for (auto _ : state) {
        renderer.renderFrame(root, kWidth, kHeight, Size(kWidth, kHeight));
        finishGl();
    }
    state.counters["drawCalls"] = double(renderer.lastFrameStats().drawCalls);
    Director::reset();
}

// The game's stroke: "DOT.png" at the face spa's stamp scale, erasing by its alpha, 1,000 stamps one design
// unit apart along a finger's line (so most stand between pixels), each stroke on a fresh snapshot (restored
// untimed). "painter" draws them as the game does, through the stroke painter; "sprites" draws the same
// stamps as prepared sprites just where they fall.
void BM_Gles_DotStroke(benchmark::State& state, bool painter) {
    if (!setUpGl(state)) return;
    Director::get().files().setAssetRoot(BRIDE_ASSET_DIR);
    constexpr Color4F kSkin{0.8f, 0.6f, 0.5f, 1};
    auto rt = RenderTexture::create(kWidth, kHeight);
    auto brush = Sprite::create(kStampFile);
    if (brush->contentSize().width <= 0) {
        state.SkipWithError("DOT.png not found");
        return;
    }
    brush->setScale(kStampScale);
    kit::StrokePainter stroke;
    stroke.attach(rt.get(), brush.get(), kit::kEraseBlend);
    std::vector<std::unique_ptr<Sprite>> prepared;
    for (int i = 0; !painter && i < kStamps; ++i) {
        auto stamp = Sprite::createWithTexture(brush->texture());
        stamp->setBlendFunc(kit::kEraseBlend);
        stamp->setScale(kStampScale);
        stamp->setPosition(stampPoint(i));
        prepared.push_back(std::move(stamp));
    }
    RenderStats& stats = Director::get().renderer().backend().stats();
    uint64_t calls = 0;
    int stamps = 0;
    std::vector<uint8_t> snapshot;
    for (auto _ : state) {
        state.PauseTiming();
        rt->clear(kSkin);
        rt->readPixels(snapshot);  // waits for the clear
        state.ResumeTiming();
        const uint64_t before = stats.drawCalls;
        if (painter) {
            stamps = stroke.stroke(kStrokeFrom, kStrokeTo);
        } else {
            rt->begin();
            for (auto& stamp : prepared) rt->draw(*stamp);
            rt->end();
            stamps = int(prepared.size());
        }
        calls = stats.drawCalls - before;
        finishGl();  // the render texture is the target begun last
    }
    state.counters["drawCalls"] = double(calls);
    state.counters["stamps"] = double(stamps);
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
    SDL_Texture* tex[2] = {sdl.texture(screenPixels(0), kWidth, kHeight),
                           sdl.texture(screenPixels(1), kWidth, kHeight)};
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

// The same stamps: the dot scaled as ours, smoothly, to rectangles at the same points. `presized` scales
// it once, into a texture of the stamp's size, as our painter does, and copies that unscaled.
void BM_Sdl_DotStroke(benchmark::State& state, bool software, bool presized) {
    SdlSetup sdl(software, state);
    if (!sdl.ok) return;
    Image dotImage;
    std::ifstream in(std::string(BRIDE_ASSET_DIR) + "/" + kStampFile, std::ios::binary);
    if (!decodeImage(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), dotImage)) {
        state.SkipWithError("DOT.png not found");
        return;
    }
    SDL_Texture* target = sdl.texture({}, kWidth, kHeight, SDL_TEXTUREACCESS_TARGET);
    SDL_Texture* dot = sdl.texture(dotImage.rgba, dotImage.width, dotImage.height);
    SDL_SetTextureScaleMode(dot, SDL_ScaleModeLinear);
    // The erase blend where the renderer can compose it; the software renderer cannot, so it blends
    // the same pixels ordinarily.
    SDL_BlendMode erase =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    float w = float(dotImage.width) * kStampScale, h = float(dotImage.height) * kStampScale;
    if (presized) {
        w = std::round(w), h = std::round(h);
        SDL_Texture* sized = sdl.texture({}, int(w), int(h), SDL_TEXTUREACCESS_TARGET);
        SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(sdl.renderer, sized);
        SDL_RenderCopy(sdl.renderer, dot, nullptr, nullptr);
        SDL_DestroyTexture(dot);
        dot = sized;
    }
    if (SDL_SetTextureBlendMode(dot, erase) != 0) SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl.renderer, target);
    SDL_SetRenderDrawColor(sdl.renderer, 204, 153, 128, 255);
    SDL_RenderClear(sdl.renderer);
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl.renderer, target);
        for (int i = 0; i < kStamps; ++i) {
            Vec2 p = stampPoint(i);
            SDL_FRect where{p.x - w / 2, float(kHeight) - p.y - h / 2, w, h};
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
BENCHMARK_CAPTURE(BM_Sdl_FullScreenSprites, software, true)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Sdl_FullScreenSprites, window, false)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Gles_DotStroke, painter, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Gles_DotStroke, sprites, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sdl_DotStroke, software, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sdl_DotStroke, software_presized, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sdl_DotStroke, window, false, false)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
