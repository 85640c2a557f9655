#pragma once
// A scene's sprites as rows of data: file, design point, scale, z, visibility and opacity.
// Rows are written with designated initialisers, so every cell that differs from the default is named.
#include <string>
#include <vector>

#include "core/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace kit {

// How a row's scale is read: fitted (fx, fy) times the factor, the design scale times the factor,
// the factor alone, or fx times the factor on both axes.
enum class Scale { Fitted, Design, Raw, FxBoth };

struct LayoutRow {
    const char* name = "";
    const char* file = "";
    engine::Vec2 at{};
    bool rawAt = false;  // `at` is used unchanged instead of through the design mapping
    engine::Vec2 anchor{0.5f, 0.5f};
    Scale scale = Scale::Fitted;
    float factor = 1;
    int z = 0;
    bool hidden = false;
    int opacity = 255;
};

// Creates the row's sprite under `parent` and returns it.
engine::Sprite* addSprite(engine::Node& parent, const LayoutRow& row);
// Applies a scale basis to any node.
void applyScale(engine::Node& node, Scale basis, float factor);

// A node out of play waits here; panel tools wait right of the screen and leave to the left.
inline constexpr engine::Vec2 kParked{100000, 100000};
inline constexpr float kToolWaitX = 1500;
inline constexpr float kToolGoneX = -500;

// The design space, for checks that a table's points lie on screen.
inline constexpr engine::Size kDesignSize{640, 1136};
// A point may lie up to `margin` beyond the edge: panels and switches hang off it on purpose.
bool onScreen(engine::Vec2 designPoint, float margin = 100);

}  // namespace kit
