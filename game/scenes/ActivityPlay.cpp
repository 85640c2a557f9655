// The frame's part of the finisher's player: the ways out of a level every activity shares.
#include "widget/MenuItemImage.h"
#include "core/Globals.h"
#include "event/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/ActivityFrame.h"
#include "scenes/SettingPanel.h"

kit::Gesture ActivityFrame::nextPlay() const {
    if (done_Button && done_Button->isVisible() && row_.unlocksLevel != 0)
        return kit::tapAt(kit::centreOf(*done_Button), row_.completionDelay + 0.5);
    if (settings_Panel) {
        const engine::Node* toggle = settings_Panel->item(1);
        const engine::Node* level = settings_Panel->item(2);
        // Folded, the panel waits for its toggle; unfolded, its level button leaves a finished activity.
        if (leavesByPanel()) {
            if (!settings_Panel->isOpen()) return kit::tapAt(kit::centreOf(*toggle), 1.0);
            return kit::tapAt(kit::centreOf(*level), 0.5);
        }
        // Unfolded over the scene, its buttons would catch the activity's touches (a panel hidden by a share
        // catches none).
        if (settings_Panel->isOpen() && settings_Panel->isVisible() && toggle->isVisible() && !isPopupOpen)
            return kit::tapAt(kit::centreOf(*toggle), 0.6);
    }
    if ((touch_Lock && !playsWhileLocked()) || !engine::Director::get().dispatcher().isTouchEnabled())
        return kit::waitFor(0.1);
    return activityPlay();
}
