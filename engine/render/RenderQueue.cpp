#include "render/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::sortByGlobalZ() {
    auto byZ = [](const QuadCommand& a, const QuadCommand& b) { return a.globalZ < b.globalZ; };
    // Most frames never set a global z: skip the copy a stable sort makes.
    if (std::is_sorted(commands_.begin(), commands_.end(), byZ)) return;
    std::stable_sort(commands_.begin(), commands_.end(), byZ);
}

}  // namespace engine
