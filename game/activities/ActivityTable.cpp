// One row per level: the activity's class, title and factory, its table check, and the frame's numbers (Done
// position, whether it starts hidden, what its press unlocks, whether it switches touches off, its sound,
// and how long until the level screen returns). A new activity is one row here and one class; the level
// screen lists as many levels as there are rows.
#include "activities/ActivityTable.h"

#include "activities/dress_up/DressUpScene.h"
#include "activities/face_spa/Spa_View.h"
#include "activities/hair_garland/Gajra_View.h"
#include "activities/henna/Henna_View.h"
#include "activities/leg_spa/Leg_Spa.h"

namespace {

const std::vector<ActivityRow> kActivities = {
    {.level = 1,
     .className = "Spa_View",
     .title = "Face Spa",
     .create = &Spa_View::createScene,
     .validate = &Spa_View::validate,
     .donePosition = {585, 1085},
     .unlocksLevel = 2,
     .touchOffOnDone = false,
     .completionDelay = 1.0,
     .completionKey = "first_effect"},
    {.level = 2,
     .className = "Makup_up",
     .title = "Makeup",
     .create = &Makup_up::createScene,
     .validate = &Makup_up::validate,
     .donePosition = {575, 1075},
     .unlocksLevel = 3,
     .completionDelay = 1.0,
     .completionKey = "first_effect"},
    {.level = 3,
     .className = "Hand_Mehandi",
     .title = "Hand Henna",
     .create = &Hand_Mehandi::createScene,
     .validate = &Hand_Mehandi::validate,
     .unlocksLevel = 4,
     .completionDelay = 0.5,
     .completionKey = "next_View"},
    {.level = 4,
     .className = "Leg_Spa",
     .title = "Leg Spa",
     .create = &Leg_Spa::createScene,
     .validate = &Leg_Spa::validate,
     .unlocksLevel = 5,
     .completionDelay = 0.5,
     .completionKey = "next_View"},
    {.level = 5,
     .className = "Leg_Mehandi",
     .title = "Leg Henna",
     .create = &Leg_Mehandi::createScene,
     .validate = &Leg_Mehandi::validate,
     .unlocksLevel = 6,
     .completionDelay = 0.5,
     .completionKey = "next_View"},
    {.level = 6,
     .className = "Garment_View",
     .title = "Jewellery",
     .create = &Garment_View::createScene,
     .validate = &Garment_View::validate,
     .donePosition = {460, 1080},
     .unlocksLevel = 7,
     .completionDelay = 1.0,
     .completionKey = "first_effect"},
    {.level = 7,
     .className = "Dressup_View",
     .title = "Dress Up",
     .create = &Dressup_View::createScene,
     .validate = &Dressup_View::validate,
     .donePosition = {575, 55},
     .doneHidden = false,
     .unlocksLevel = 8,
     .tapSound = "tap button.mp3",
     .completionDelay = 1.0,
     .completionKey = "first_effect"},
    // The hair garland leaves through its settings panel: its Done button is never shown.
    {.level = 8,
     .className = "Gajra_View",
     .title = "Hair Garland",
     .create = &Gajra_View::createScene,
     .validate = &Gajra_View::validate,
     .touchOffOnDone = false,
     .tapSound = ""},
};

}  // namespace

const std::vector<ActivityRow>& gameActivityRows() { return kActivities; }
