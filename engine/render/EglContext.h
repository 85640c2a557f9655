#pragma once
// A surfaceless EGL context (Mesa): GLES2 with no display or window. Its own target, so that only the
// hosts that draw offscreen link EGL.
#include <memory>
#include <string>

#include "render/GlContext.h"
#include "render/RenderBackend.h"

namespace engine {

class EglContext final : public GlContext {
public:
    // Null, with `why` set, when EGL or a GLES2 context cannot be had.
    static std::unique_ptr<EglContext> create(std::string* why);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent() override;
    // Destroys the context and makes a new one current in its place: every GL object is gone, as when a
    // phone drops a paused app's context.
    bool renew(std::string* why);

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
};

// OpenGL ES 2 on an EGL surfaceless context (Mesa, no display). The screen target is an offscreen
// framebuffer of the given pixel size. Returns null, with `why` set, when no GL can be had.
std::unique_ptr<RenderBackend> makeGlesOffscreenBackend(int widthPx, int heightPx, std::string* why = nullptr);

}  // namespace engine
