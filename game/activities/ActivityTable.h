#pragma once
// The game's own levels, one activity each, in play order.
#include <vector>

#include "scenes/ActivityRows.h"

const std::vector<ActivityRow>& gameActivityRows();
