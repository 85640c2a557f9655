#include "scenes/ActivityFrame.h"

namespace {

// One row per level: Done position, whether it starts hidden, what its press unlocks, whether it
// switches touches off, its sound, and how long until the level screen returns.
constexpr ActivityFrameParams kFrames[] = {
    {1, "Spa_View", {585, 1085}, true, 2, false, "tap button 2.mp3", 1.0, "first_effect"},
    {2, "Makup_up", {575, 1075}, true, 3, true, "tap button 2.mp3", 1.0, "first_effect"},
    {3, "Hand_Mehandi", {585, 1075}, true, 4, true, "tap button 2.mp3", 0.5, "next_View"},
    {4, "Leg_Spa", {585, 1075}, true, 5, true, "tap button 2.mp3", 0.5, "next_View"},
    {5, "Leg_Mehandi", {585, 1075}, true, 6, true, "tap button 2.mp3", 0.5, "next_View"},
    {6, "Garment_View", {460, 1080}, true, 7, true, "tap button 2.mp3", 1.0, "first_effect"},
    {7, "Dressup_View", {575, 55}, false, 8, true, "tap button.mp3", 1.0, "first_effect"},
    // The hair garland leaves through its settings panel: its Done button is never shown.
    {8, "Gajra_View", {585, 1075}, true, 0, false, "", 0.0, ""},
};

}  // namespace

const ActivityFrameParams* activityFrameParams(int level) {
    for (const auto& row : kFrames)
        if (row.level == level) return &row;
    return nullptr;
}
