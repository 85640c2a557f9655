#pragma once
// Face spa positions that the placeholder art is drawn around too (the asset generator reads this file),
// so that a layer and the picture made for it cannot drift apart.
#include "activities/kit/DesignPt.h"

namespace spa {

inline constexpr kit::DesignPt kScreenMiddleAt{320, 568};
inline constexpr kit::DesignPt kFaceAt{320, 570};  // every full-screen face layer
inline constexpr kit::DesignPt kDirtAt{324, 800};
inline constexpr kit::DesignPt kMaskAt{322, 794};
inline constexpr kit::DesignPt kEyeShadowAt[2] = {{226, 749}, {398, 748}};
inline constexpr kit::DesignPt kBrowHairAt[2] = {{230, 835}, {397, 831}};
inline constexpr kit::DesignPt kTowelAt{320, 940};
// The towel picker's 3 x 3 grid of thumbnails, on a panel centred on the screen.
inline constexpr float kTowelThumbColumns[3] = {143, 323, 498};
inline constexpr float kTowelThumbRows[3] = {870, 652, 406};
inline constexpr kit::DesignPt kShowerHeadAt{320, 670};
inline constexpr kit::DesignPt kShowerPipeAt{320, 504};
inline constexpr kit::DesignPt kShowerSwitchAt{670, 780};

inline constexpr int kPoints = 20;
// Check point i (1..20) is kCheckPoints[i - 1].
inline constexpr kit::DesignPt kCheckPoints[kPoints] = {{257, 576}, {222, 618}, {184, 677}, {160, 744}, {216, 703},
                                                        {257, 647}, {364, 570}, {412, 612}, {449, 675}, {472, 754},
                                                        {417, 695}, {373, 663}, {316, 729}, {316, 814}, {257, 866},
                                                        {209, 898}, {322, 924}, {396, 918}, {426, 865}, {338, 875}};

}  // namespace spa
