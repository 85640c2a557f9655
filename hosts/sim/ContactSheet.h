#pragma once
// One picture of a whole run: a small labelled frame each time the running scene's class or its step changes.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/Scene.h"

namespace sim {

// The member that counts a scene's steps: the first of these its state lists ("" when none does).
std::string stepMember(const engine::StateList& state);

class ContactSheet {
public:
    // Frames are `divisor` times smaller than the 640 x 1136 screen; `columns` to a row.
    explicit ContactSheet(int divisor = 6, int columns = 10);

    // Looks at the running scene; true when its class or step differs from the previous look's, and then
    // `label` says what it is now.
    bool changed(double seconds, std::string& label);
    // Adds a frame read from the screen (RGBA, bottom row first, 640 x 1136) under `label`.
    void add(const std::vector<uint8_t>& screen, const std::string& label);
    size_t size() const { return frames_.size(); }
    // Writes the sheet as PNG; false, with `why` set, when it cannot.
    bool write(const std::string& file, std::string& why) const;

private:
    struct Frame {
        std::vector<uint8_t> rgba;  // top row first, thumbWidth x thumbHeight
        std::string label;
    };
    int divisor_, columns_;
    int thumbWidth_, thumbHeight_;
    std::string lastScene_, lastStep_;
    bool looked_ = false;
    std::vector<Frame> frames_;
};

}  // namespace sim
