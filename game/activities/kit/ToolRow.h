#pragma once
// The row of a panel tool, for the tables of the activities built on PanelTools.
#include <vector>

#include "activities/kit/Layout.h"
#include "core/Math.h"

namespace kit {

// One panel tool: where it waits, how it is held and the box its moves are judged by.
template <class Kind>
struct ToolRow {
    int k;
    Kind kind;
    engine::Vec2 rest;          // where it waits in the panel while its step is on
    engine::Vec2 heldOffset{};  // the held sprite from the touch point
    int heldZ = 0;              // local z of the held sprite while in use (0: unchanged)
    Scale boxScale = Scale::Design;
    float boxFactor = 0;       // 0: the tool has no box
    engine::Vec2 boxOffset{};  // the box from the touch point
};

// The row of tool k in `rows`, or null.
template <class Row>
const Row* findTool(const std::vector<Row>& rows, int k) {
    for (const Row& row : rows)
        if (row.k == k) return &row;
    return nullptr;
}

}  // namespace kit
