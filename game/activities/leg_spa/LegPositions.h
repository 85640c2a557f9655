#pragma once
// Leg spa positions that the placeholder art is drawn around too (the asset generator reads this file),
// so that a patch and the picture made for it cannot drift apart.
#include "activities/kit/DesignPt.h"

namespace leg {

inline constexpr kit::DesignPt kScreenMiddleAt{320, 568};
inline constexpr kit::DesignPt kLegAt{320, 554};

inline constexpr int kPatches = 4;  // hair patches, wax patches and strips, 1..4
inline constexpr kit::DesignPt kLegHairAt[kPatches] = {{205, 507}, {232, 648}, {367, 665}, {425, 509}};
inline constexpr kit::DesignPt kWaxMaskAt[kPatches] = {{215, 512}, {244, 667}, {374, 657}, {427, 475}};
inline constexpr kit::DesignPt kWaxStripAt[kPatches] = {{207, 520}, {236, 674}, {371, 656}, {435, 506}};

inline constexpr int kLongHairs = 6;
inline constexpr kit::DesignPt kLongHairAt[kLongHairs] = {{231, 683}, {246, 574}, {188, 493},
                                                          {356, 660}, {397, 564}, {449, 447}};

inline constexpr int kSides = 2;  // dirt, red patches and cream, 1..2
inline constexpr kit::DesignPt kDirtAt[kSides] = {{390, 587}, {219, 595}};
inline constexpr kit::DesignPt kPainAt[kSides] = {{247, 619}, {396, 626}};
inline constexpr kit::DesignPt kCreamAt[kSides] = {{242, 607}, {402, 576}};

inline constexpr kit::DesignPt kShowerHeadAt{320, 600};
inline constexpr kit::DesignPt kShowerPipeAt{320, 434};
inline constexpr kit::DesignPt kShowerSwitchAt{670, 710};

inline constexpr int kFoamMarks = 29;
// Foam mark m (1..29) is kFoamAt[m - 1]; each has its water drop there too.
inline constexpr kit::DesignPt kFoamAt[kFoamMarks] = {
    {182, 454}, {213, 454}, {180, 509}, {231, 509}, {192, 563}, {243, 565}, {196, 620}, {251, 609},
    {266, 651}, {221, 661}, {188, 677}, {220, 730}, {257, 709}, {266, 750}, {298, 703}, {358, 721},
    {335, 660}, {390, 672}, {337, 602}, {380, 615}, {423, 617}, {428, 568}, {374, 560}, {389, 515},
    {442, 523}, {467, 479}, {412, 470}, {440, 428}, {484, 435}};

}  // namespace leg
