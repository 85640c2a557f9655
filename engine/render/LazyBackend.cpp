/*
 * Forwards drawing, reading and texture creation to a backend made at the first such call, while
 * naming, destroying and restoring leave an unstarted one alone. After a start, and after each
 * target or drawing call, the real backend's statistics are copied into this object's own.
 */
#include "render/LazyBackend.h"

#include "render/Backends.h"

namespace engine {

LazyBackend::LazyBackend(Start start, std::function<void(const std::string& why)> fallback)
    : start_(std::move(start)), fallback_(std::move(fallback)) {}

LazyBackend::~LazyBackend() = default;

bool LazyBackend::start() {
    // A null backend standing in after a failure also counts as started, so the start is tried
    // once and later calls still return false.
    if (real_) return wanted_;
    std::string why;
    real_ = start_ ? start_(&why) : nullptr;
    wanted_ = real_ != nullptr;
    if (!real_) {
        // real_ is still null while this runs, so the fallback must not draw through this object:
        // that would begin another start.
        if (fallback_) fallback_(why);
        real_ = makeNullBackend();
    }
    sync();
    return wanted_;
}

// The reference is valid after a failed start too, since start() leaves either the wanted backend
// or the null one.
RenderBackend& LazyBackend::real() {
    start();
    return *real_;
}

const char* LazyBackend::name() const { return real_ ? real_->name() : "lazy (not started)"; }

uint32_t LazyBackend::createTexture(int width, int height, const uint8_t* rgba) {
    return real().createTexture(width, height, rgba);
}

void LazyBackend::destroyTexture(uint32_t handle) {
    // Before the start no handle was given out.
    if (real_) real_->destroyTexture(handle);
}

uint32_t LazyBackend::createTarget(int width, int height, const uint8_t* rgba) {
    return real().createTarget(width, height, rgba);
}

bool LazyBackend::restoreContext(std::string* why) {
    // Not started: no handle was given out, and the real backend starts on the context current then.
    if (!real_) return true;
    renewContext();
    return real_->restoreContext(why);
}

void LazyBackend::beginTarget(uint32_t textureHandle, int width, int height, Size designSize) {
    real().beginTarget(textureHandle, width, height, designSize);
    sync();
}

void LazyBackend::clear(Color4F color) {
    real().clear(color);
    sync();
}

void LazyBackend::drawQuads(const QuadCommand* first, size_t count) {
    real().drawQuads(first, count);
    sync();
}

void LazyBackend::endTarget() {
    real().endTarget();
    sync();
}

bool LazyBackend::readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) {
    return real().readPixels(x, y, width, height, out);
}

}  // namespace engine
