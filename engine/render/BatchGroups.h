#pragma once
// Gathering draw commands into batches: which commands can share a draw call, and the batches they form
// when a command may join an earlier batch of its kind that nothing drawn since overlaps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/RenderTypes.h"

namespace engine {

// Whether two commands can go to the backend in one call (images on one atlas page are one texture).
bool sameBatch(const QuadCommand& a, const QuadCommand& b);

// A batch being gathered: its first command and the box round its quads.
struct BatchGroup {
    size_t first;
    QuadBounds box;
};
// Puts each command in the last group of its kind, unless a group drawn since overlaps it, looking back
// at most `lookBack` groups; `groupOf` (when given) gets each command's group.
void joinBatchGroups(const std::vector<QuadCommand>& cmds, size_t lookBack, std::vector<BatchGroup>& groups,
                     std::vector<uint32_t>* groupOf);

}  // namespace engine
