#pragma once
// A benchmark figure: how few draw calls a frame's quads could take, to compare the renderer's batching with.
#include <cstddef>
#include <vector>

#include "render/RenderTypes.h"

namespace bench {

// The draw calls `cmds` (in drawing order) need at least with their textures (atlas pages), blends and
// programs, as far as order allows: each quad goes into a layer one above the highest layer among
// earlier quads it overlaps that cannot share its batch (the same layer for those that can), and each
// layer takes one call per texture, blend and program in it. Quads of one layer and different batches
// never overlap, so drawing layer by layer gives the same pixels. Layers are counted from the first
// quad on and from the last back; also counted: each quad joining the last batch of its kind that no
// quad drawn since overlaps (however far back). The smallest of the three counts is the figure.
size_t leastDrawCalls(const std::vector<engine::QuadCommand>& cmds);

}  // namespace bench
