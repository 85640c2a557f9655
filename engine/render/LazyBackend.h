#pragma once
// A backend that starts the real one only when something must be drawn: a driver that never draws or
// reads a pixel then never pays for a GL start. Until then textures hold their pixels themselves
// (defersUploads), and are made on the real backend at their first draw.
#include <functional>
#include <memory>
#include <string>

#include "render/RenderBackend.h"

namespace engine {

class LazyBackend final : public RenderBackend {
public:
    // `start` makes the real backend (null, with `why` set, when it cannot); then `fallback` is told why
    // once and the null backend draws instead.
    using Start = std::function<std::unique_ptr<RenderBackend>(std::string* why)>;
    LazyBackend(Start start, std::function<void(const std::string& why)> fallback);
    ~LazyBackend() override;

    // Starts the real backend if it has not started; whether it is the one asked for (not the null one).
    bool start();
    bool started() const { return real_ != nullptr; }

    const char* name() const override;
    bool defersUploads() const override { return !real_; }
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(uint32_t handle) override;
    uint32_t createTarget(int width, int height, const uint8_t* rgba) override;
    bool restoreContext(std::string* why) override;
    void beginTarget(uint32_t textureHandle, int width, int height, Size designSize) override;
    void clear(Color4F color) override;
    void drawQuads(const QuadCommand* first, size_t count) override;
    void endTarget() override;
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) override;

private:
    RenderBackend& real();
    void sync() { stats_ = real_->stats(); }

    Start start_;
    std::function<void(const std::string&)> fallback_;
    std::unique_ptr<RenderBackend> real_;
    bool wanted_ = false;  // the real backend is the one asked for
};

}  // namespace engine
