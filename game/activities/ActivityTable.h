#pragma once
// The game's own levels, one activity each, in play order.
#include <memory>
#include <vector>

#include "scenes/ActivityRows.h"

const std::vector<ActivityRow>& gameActivityRows();

// A new scene of the game's activity C, made from its row as the level screen would; null when no row
// of the game's plays C.
template <class C>
std::unique_ptr<engine::Scene> createActivity() {
    for (const ActivityRow& row : gameActivityRows())
        if (row.create == &C::createScene) return C::createScene(row);
    return nullptr;
}
