/*
 * Wraps another render backend so that drawing to the screen lands in the game's rectangle instead
 * of filling the drawable. Calls are passed on to the inner backend; beginning the screen target
 * also moves the GL viewport, while other targets keep the inner one's. The rectangle and the
 * drawable's size are asked for each time, so a resized window is followed from the next target
 * on.
 */
#include "desktop/LetterboxBackend.h"

#include <SDL.h>

namespace desktop {
namespace {

using GlViewport = void (*)(int, int, int, int);

class LetterboxBackend : public engine::RenderBackend {
public:
    // glViewport is looked up once, here, so the GL library must already be loaded. If it is not
    // found, the inner backend's viewport is left alone.
    LetterboxBackend(std::unique_ptr<engine::RenderBackend> inner, std::function<PixelRect()> fit,
                     std::function<engine::Size()> drawable)
        : inner_(std::move(inner)),
          fit_(std::move(fit)),
          drawable_(std::move(drawable)),
          viewport_(reinterpret_cast<GlViewport>(SDL_GL_GetProcAddress("glViewport"))) {}

    const char* name() const override { return inner_->name(); }
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override {
        return inner_->createTexture(width, height, rgba);
    }
    void destroyTexture(uint32_t handle) override { inner_->destroyTexture(handle); }

    void beginTarget(uint32_t handle, int width, int height, engine::Size design) override {
        // The inner backend goes first, so that the viewport set below is the one in force for the
        // drawing that follows.
        inner_->beginTarget(handle, width, height, design);
        screen_ = handle == 0;
        if (!screen_ || !viewport_) return sync();
        // The rectangle counts from the top: in a drawable 1000 high, y 50 and height 800 become a
        // GL y of 1000 - 50 - 800 = 150.
        const PixelRect r = fit_();
        const engine::Size px = drawable_();
        // GL counts rows from the bottom.
        viewport_(r.x, int(px.height) - r.y - r.height, r.width, r.height);
        sync();
    }
    void clear(engine::Color4F color) override {
        // The clear ignores the viewport: on the screen it paints the bars too.
        inner_->clear(color);
        sync();
    }
    void drawQuads(const engine::QuadCommand* first, size_t count) override {
        inner_->drawQuads(first, count);
        sync();
    }
    void endTarget() override {
        inner_->endTarget();
        sync();
    }
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) override {
        return inner_->readPixels(x, y, width, height, out);
    }

private:
    // Copies the inner backend's counts into this object after each call that may change them, so
    // that whoever reads the wrapper's stats sees the real work.
    void sync() { stats_ = inner_->stats(); }

    std::unique_ptr<engine::RenderBackend> inner_;
    std::function<PixelRect()> fit_;
    std::function<engine::Size()> drawable_;
    GlViewport viewport_;
    bool screen_ = false;
};

}  // namespace

std::unique_ptr<engine::RenderBackend> makeLetterboxBackend(std::unique_ptr<engine::RenderBackend> inner,
                                                            std::function<PixelRect()> fit,
                                                            std::function<engine::Size()> drawable) {
    return std::make_unique<LetterboxBackend>(std::move(inner), std::move(fit), std::move(drawable));
}

}  // namespace desktop
