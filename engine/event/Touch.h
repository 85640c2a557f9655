#pragma once
#include "core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger, in design points (origin bottom-left).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

enum class KeyCode { Back, Other };

}  // namespace engine
