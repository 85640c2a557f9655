#pragma once
// Coverage: hidden marks over the area to work on; a tool's hit box counts each mark once.
#include <vector>

#include "core/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace kit {

// A counted mark or drop, a done item, an armed switch.
inline constexpr int kDoneTag = 10;

class CheckMarks {
public:
    // `count` is the scene's counter; the marks are done once it reaches `needed`.
    CheckMarks(int& count, int needed) : count_(count), needed_(needed) {}

    void add(engine::Sprite* mark) { marks_.push_back(mark); }
    const std::vector<engine::Sprite*>& marks() const { return marks_; }
    int needed() const { return needed_; }

    // Counts the marks `box` meets for the first time (each then tag 10 and opacity 0). True once done.
    bool cover(const engine::Node& box);
    bool done() const { return count_ >= needed_; }
    // Every mark pending again and the count back to 0.
    void reset();
    // Where the marks not yet counted stand, on the screen.
    std::vector<engine::Vec2> pendingPoints() const;

private:
    int& count_;
    int needed_;
    std::vector<engine::Sprite*> marks_;
};

}  // namespace kit
