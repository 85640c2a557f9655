#pragma once
// Draw commands collected by a visit, drawn in global z order (stable) by a backend.
#include <vector>

#include "render/RenderTypes.h"

namespace engine {

class RenderQueue {
public:
    void push(QuadCommand cmd) { commands_.push_back(std::move(cmd)); }
    // A new default command at the end, to be filled in place (no copy of the finished command).
    QuadCommand& add() { return commands_.emplace_back(); }
    const std::vector<QuadCommand>& commands() const { return commands_; }
    std::vector<QuadCommand>& commands() { return commands_; }
    bool empty() const { return commands_.empty(); }
    void clear() { commands_.clear(); }
    // Stable sort by global z: equal z keeps visit order.
    void sortByGlobalZ();

private:
    std::vector<QuadCommand> commands_;
};

}  // namespace engine
