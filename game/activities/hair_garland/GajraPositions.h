#pragma once
// Hair garland positions that the placeholder art is drawn around too (the asset generator reads this file).
#include "activities/kit/DesignPt.h"

namespace gajra {

// The ornaments all hang from the bun.
inline constexpr kit::DesignPt kOrnamentAt{367, 603};

}  // namespace gajra
