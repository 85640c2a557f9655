#pragma once
// Cuts a quad down to a window rectangle (world space), for views that show only part of their content.
#include "core/Math.h"
#include "render/RenderTypes.h"

namespace engine {

// Returns false when nothing of the quad is inside the window. A quad whose edges run along the
// axes is cut exactly (positions, texture coordinates and colours follow); any other quad that
// overlaps the window is kept whole, as it cannot be cut into one quad.
bool clipQuad(QuadCommand& cmd, const Rect& window);

}  // namespace engine
