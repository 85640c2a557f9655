#pragma once
// Hair garland positions that the placeholder art is drawn around too (the asset generator reads this file).
#include "activities/kit/DesignPt.h"

namespace gajra {

inline constexpr kit::DesignPt kBackgroundAt{320, 568};
inline constexpr kit::DesignPt kBodyAt{320, 565};      // the bride and the hair over ornament 2
inline constexpr kit::DesignPt kOrnamentAt{367, 603};  // the ornaments all hang from the bun

}  // namespace gajra
