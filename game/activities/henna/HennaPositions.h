#pragma once
// Henna positions that the placeholder art is drawn around too (the asset generator reads this file): the skin,
// its shadow, the lemon tint and the designs of both variants, and the check points the painted design is
// judged on, so that a layer and the picture made for it cannot drift apart.
#include "activities/kit/DesignPt.h"

namespace henna {

inline constexpr kit::DesignPt kScreenMiddleAt{320, 568};
inline constexpr kit::DesignPt kShowerAt{322, 665};

// Where one variant's body layers stand.
struct BodyPlacement {
    kit::DesignPt shadow;
    kit::DesignPt skin;
    kit::DesignPt lemon;
    kit::DesignPt design;  // the black and the red design
};
inline constexpr BodyPlacement kHandAt{{306, 518}, {309, 518}, {307, 517}, {309, 518}};
inline constexpr BodyPlacement kLegAt{{320, 665}, {320, 665}, {320, 665}, {320, 635}};

inline constexpr int kHandPoints = 65;
inline constexpr int kLegPoints = 44;
// Check point i (0 first).
inline constexpr kit::DesignPt kHandCheckPoints[kHandPoints] = {
    {187, 445}, {134, 437}, {245, 431}, {240, 490}, {188, 496}, {131, 490}, {131, 552}, {190, 557}, {262, 545},
    {277, 590}, {198, 601}, {108, 595}, {101, 642}, {173, 659}, {227, 656}, {286, 648}, {288, 695}, {222, 708},
    {156, 713}, {95, 694},  {83, 762},  {155, 773}, {198, 773}, {246, 767}, {286, 750}, {285, 807}, {236, 818},
    {193, 821}, {149, 820}, {156, 875}, {201, 865}, {243, 858}, {282, 842}, {238, 937}, {190, 953}, {150, 932},
    {283, 877}, {337, 868}, {383, 932}, {425, 952}, {466, 925}, {465, 848}, {418, 860}, {372, 838}, {327, 779},
    {372, 784}, {423, 794}, {467, 778}, {458, 717}, {400, 710}, {340, 686}, {527, 756}, {517, 664}, {451, 645},
    {378, 635}, {337, 597}, {411, 579}, {483, 583}, {480, 527}, {387, 521}, {377, 476}, {435, 484}, {479, 475},
    {479, 435}, {421, 439}};
inline constexpr kit::DesignPt kLegCheckPoints[kLegPoints] = {
    {63, 450},  {111, 425}, {171, 398}, {253, 382}, {277, 444}, {211, 459}, {151, 478}, {98, 498},  {80, 560},
    {130, 567}, {185, 537}, {228, 520}, {280, 532}, {271, 601}, {206, 604}, {142, 627}, {116, 691}, {181, 699},
    {244, 700}, {291, 717}, {254, 787}, {179, 761}, {119, 741}, {349, 798}, {411, 779}, {489, 757}, {322, 739},
    {389, 718}, {496, 691}, {514, 630}, {437, 654}, {350, 672}, {326, 616}, {388, 599}, {471, 581}, {536, 553},
    {551, 483}, {468, 497}, {375, 522}, {323, 484}, {398, 454}, {492, 436}, {425, 388}, {335, 397}};

}  // namespace henna
