// Browser only: a page has no surfaceless EGL, so the offscreen backend cannot be had there; the game
// draws into the page's WebGL context (WebGlContext) instead.
#if defined(__EMSCRIPTEN__)
#include "render/EglContext.h"

namespace engine {

std::unique_ptr<EglContext> EglContext::create(std::string* why) {
    if (why) *why = "a web page has no offscreen EGL context";
    return nullptr;
}

EglContext::~EglContext() = default;

bool EglContext::makeCurrent() { return false; }

}  // namespace engine
#endif
