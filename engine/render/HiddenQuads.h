#pragma once
// Hidden-quad culling, a pass over a queue before it is drawn: where a sprite is drawn opaque, what it
// covers of the quads queued before it would change no pixel, so those are dropped, or cut to the tiles
// of their texture that still show.
#include "render/RenderQueue.h"

namespace engine {

// Applies the queue's covers in the order they were queued, then forgets them.
void dropHiddenQuads(RenderQueue& queue);

}  // namespace engine
