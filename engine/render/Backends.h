#pragma once
// The renderer backends.
#include <memory>
#include <string>

#include "render/RenderBackend.h"

namespace engine {

// Counts commands, quads and draw calls; draws nothing (no GPU needed).
std::unique_ptr<RenderBackend> makeNullBackend();

// OpenGL ES 2 on an EGL surfaceless context (Mesa, no display). The screen target is an offscreen
// framebuffer of the given pixel size. Returns null, with `why` set, when no GL can be had.
std::unique_ptr<RenderBackend> makeGlesOffscreenBackend(int widthPx, int heightPx, std::string* why = nullptr);

// OpenGL ES 2 on the context current on this thread (the SDL2 window); the screen is framebuffer 0.
std::unique_ptr<RenderBackend> makeGlesWindowBackend(int widthPx, int heightPx);

}  // namespace engine
