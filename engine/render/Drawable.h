#pragma once
// What the renderer draws a frame of: a root that fills the draw queue when visited (a scene's nodes).
#include <cstdint>

#include "core/Math.h"

namespace engine {

class RenderQueue;

class Drawable {
public:
    // Queues the draw commands of this and everything under it.
    virtual void visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity) = 0;

protected:
    ~Drawable() = default;
};

}  // namespace engine
