// The colour panel, its slider and the locked entries of the dress-up family.
#include "action/Action.h"
#include "activities/dress_up/DressUpScene.h"
#include "activities/kit/Layout.h"
#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "scene/HueSprite.h"
#include "scene/Sprite.h"
#include "scenes/RewardedUnlock.h"
#include "widget/Slider.h"

using namespace engine;

namespace {

constexpr Vec2 kPanelAt{50, 588};
constexpr float kPanelRotation = -90;
constexpr double kPanelWait = 2.0;
constexpr double kPanelGrow = 0.6;

}  // namespace

// The panel is created at scale 0 and grows to the design scale only after kPanelWait, so opening
// takes 2.6 seconds in all. valueChangedCallback can stop that opening when the category has no
// colour.
void DressUpScene::addColourPanel() {
    colour_Panel = kit::addSprite(*this, {.name = "colour_Panel",
                                          .file = "Color_Changes_Panle_img_bg.png",
                                          .at = kPanelAt,
                                          .scale = kit::Scale::Raw,
                                          .factor = 0});
    colour_Panel->setRotation(kPanelRotation);
    colour_Panel->runAction(actions::seq(actions::delay(kPanelWait),
                                         actions::ease(actions::scaleTo(kPanelGrow, designScale()), Ease::BackIn)));

    const Size panel = colour_Panel->contentSize();
    colour_Slider = colour_Panel->addChild(
        Slider::create("Color_Changes_Panle_img.png", "Color_Changes_Panle1_img.png", "Color_Changes_Buttons_img.png"));
    colour_Slider->setName("colour_Slider");
    colour_Slider->setPosition(panel.width / 2, panel.height / 2);
    colour_Slider->setMaximumAllowedValue(1);
    colour_Slider->setMinimumAllowedValue(0);
    colour_Slider->setMaximumValue(1);
    colour_Slider->setMinimumValue(0);
    colour_Slider->setValueChangedCallback([this](Slider* s) { valueChangedCallback(s); });
    colour_Slider->setValue(*variant_.category(current_Category + 1).colour);
}

// Takes the slider's value into the open category: its colour slot, the linked piece's slot if
// there is one, and the hue of the worn layer. A value of 0.25 turns the hue by a quarter circle,
// about 1.57 radians.
void DressUpScene::valueChangedCallback(Slider* slider) {
    const int c = current_Category + 1;
    const bool shown = c != variant_.uncoloured;
    // Hidden, the panel must stay hidden: its delayed opening must not bring it back.
    if (!shown) colour_Panel->stopAllActions();
    colour_Panel->setScale(shown ? 1.0f : 0.0f);
    const float v = slider->value();
    const dress::CategoryRow& r = variant_.category(c);
    *r.colour = v;
    // Jewellery category 1, for example, also writes the colour of dress-up category 7; makeup
    // rows have no mirror.
    if (r.mirror) *r.mirror = v;
    body_Layers[c]->setHue(dress::hueAngle(v));
}

// The key is numbered from entry + 1, so entry 3 of category 2 asks for key (2, 4). The callback
// holds its own c and entry, so it hides the badge that was asked about even if another category
// is open by then.
void DressUpScene::showRewardAd(int entry) {
    const int c = current_Category + 1;
    const bool asked = askRewardedUnlock(*this, keys::itemLock(variant_.lockKey, c, entry + 1), [this, c, entry] {
        lock_Badges[c][entry]->setVisible(false);
        pending_Item = 0;
    });
    if (!asked) return;
    pending_Item = entry;
    // Kept zero-based like current_Category, unlike the c used for the key and the badge.
    pending_Category = current_Category;
}
