#include "LeastDrawCalls.h"

#include <algorithm>

#include "render/BatchGroups.h"

namespace bench {

using namespace engine;

size_t leastDrawCalls(const std::vector<QuadCommand>& cmds) {
    std::vector<QuadBounds> bounds;
    bounds.reserve(cmds.size());
    for (const QuadCommand& c : cmds) bounds.push_back(QuadBounds::of(c));
    // Layers counted from the first quad on (each as early as it can go) or from the last back (each as
    // late as it can): whichever needs fewer calls.
    auto layered = [&](bool fromLast) {
        const size_t n = cmds.size();
        auto at = [&](size_t k) { return fromLast ? n - 1 - k : k; };
        std::vector<size_t> layer(n, 0);
        std::vector<std::vector<size_t>> batches;  // per layer, the first quad of each batch
        size_t count = 0;
        for (size_t b = 0; b < n; ++b) {
            const size_t j = at(b);
            for (size_t a = 0; a < b; ++a) {
                const size_t i = at(a);
                if (bounds[i].overlaps(bounds[j]))
                    layer[j] = std::max(layer[j], layer[i] + (sameBatch(cmds[i], cmds[j]) ? 0 : 1));
            }
            if (layer[j] >= batches.size()) batches.resize(layer[j] + 1);
            auto& row = batches[layer[j]];
            if (std::none_of(row.begin(), row.end(), [&](size_t first) { return sameBatch(cmds[first], cmds[j]); })) {
                row.push_back(j);
                ++count;
            }
        }
        return count;
    };
    // Or each quad joining the last batch of its kind unless a quad drawn since overlaps it, however far back.
    std::vector<BatchGroup> groups;
    joinBatchGroups(cmds, cmds.size(), groups, nullptr);
    return std::min({layered(false), layered(true), groups.size()});
}

}  // namespace bench
