#pragma once
// The renderer backends.
#include <memory>
#include <string>

#include "render/GlContext.h"
#include "render/RenderBackend.h"

namespace engine {

// Counts commands, quads and draw calls; draws nothing (no GPU needed).
std::unique_ptr<RenderBackend> makeNullBackend();

// OpenGL ES 2 through a context of its own (offscreen: the screen target is a framebuffer of the given
// pixel size). Returns null, with `why` set, when GL cannot be set up.
std::unique_ptr<RenderBackend> makeGlesBackend(std::unique_ptr<GlContext> context, int widthPx, int heightPx,
                                               std::string* why = nullptr);

// OpenGL ES 2 on the context current on this thread (the SDL2 window); the screen is framebuffer 0.
std::unique_ptr<RenderBackend> makeGlesWindowBackend(int widthPx, int heightPx);

}  // namespace engine
