#pragma once
// Small helpers the widgets share: building textured quads and deciding whether a node can take a touch.
#include <cstdint>

#include "core/Color.h"
#include "core/Math.h"
#include "render/RenderTypes.h"

namespace engine {

class Node;

// Vertex colour for a node colour at an opacity, premultiplied as the backends expect.
Color4B premultipliedColor(Color3B color, uint8_t opacity);

// A quad covering `local` (node space) mapped by `toWorld`, showing the image part from its
// top-left (u0, v0) to its bottom-right (u1, v1); image rows run top to bottom.
QuadCommand makeQuad(const Affine& toWorld, const Rect& local, float u0, float v0, float u1, float v1, Color4B color);

// True when the node and all its ancestors are visible, it is in the running scene and its
// transform is not collapsed (a node scaled to 0 can be neither seen nor touched).
bool isTouchable(const Node& node);

}  // namespace engine
