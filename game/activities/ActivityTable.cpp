// One row per level: the activity's class and factory, its table check, and the frame's numbers (Done
// position, whether it starts hidden, what its press unlocks, whether it switches touches off, its sound,
// and how long until the level screen returns). A new activity is one row here and one class.
#include "activities/face_spa/Spa_View.h"
#include "activities/hair_garland/Gajra_View.h"
#include "scenes/ActivityFrame.h"

namespace {

const std::vector<ActivityRow> kActivities = {
    {.level = 1, .className = "Spa_View", .create = &Spa_View::createScene, .validate = &Spa_View::validate,
     .donePosition = {585, 1085}, .unlocksLevel = 2, .touchOffOnDone = false, .completionDelay = 1.0,
     .completionKey = "first_effect"},
    {.level = 2, .className = "Makup_up", .donePosition = {575, 1075}, .unlocksLevel = 3, .completionDelay = 1.0,
     .completionKey = "first_effect"},
    {.level = 3, .className = "Hand_Mehandi", .unlocksLevel = 4, .completionDelay = 0.5, .completionKey = "next_View"},
    {.level = 4, .className = "Leg_Spa", .unlocksLevel = 5, .completionDelay = 0.5, .completionKey = "next_View"},
    {.level = 5, .className = "Leg_Mehandi", .unlocksLevel = 6, .completionDelay = 0.5, .completionKey = "next_View"},
    {.level = 6, .className = "Garment_View", .donePosition = {460, 1080}, .unlocksLevel = 7,
     .completionDelay = 1.0, .completionKey = "first_effect"},
    {.level = 7, .className = "Dressup_View", .donePosition = {575, 55}, .doneHidden = false, .unlocksLevel = 8,
     .tapSound = "tap button.mp3", .completionDelay = 1.0, .completionKey = "first_effect"},
    // The hair garland leaves through its settings panel: its Done button is never shown.
    {.level = 8, .className = "Gajra_View", .create = &Gajra_View::createScene, .validate = &Gajra_View::validate,
     .touchOffOnDone = false, .tapSound = ""},
};

}  // namespace

const std::vector<ActivityRow>& activityRows() { return kActivities; }

const ActivityRow* activityRow(int level) {
    for (const auto& row : kActivities)
        if (row.level == level) return &row;
    return nullptr;
}
