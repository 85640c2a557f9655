#pragma once
// Wraps the window's GLES2 backend so that the screen target is drawn into the game's rectangle of
// the window (see ViewFit.h) rather than the whole drawable; everything else passes straight through.
#include <functional>
#include <memory>

#include "desktop/ViewFit.h"
#include "render/RenderBackend.h"

namespace desktop {

// `fit` tells where the game's rectangle is now; the screen is cleared whole first, so the bars are black.
std::unique_ptr<engine::RenderBackend> makeLetterboxBackend(std::unique_ptr<engine::RenderBackend> inner,
                                                            std::function<PixelRect()> fit,
                                                            std::function<engine::Size()> drawable);

}  // namespace desktop
