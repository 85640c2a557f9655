/*
 * Builds a menu of four items stacked on one spot: a toggle on show and three hidden buttons that
 * slide out to its right. Taps arrive in settingAction, which picks the action by tag and folds or
 * unfolds the row. Items 2 to 4 are disabled while they slide or react, and a single named timer
 * enables them again; the toggle stays enabled throughout. penal_open unfolds the same row from
 * code and sets way_Out, which changes what a share does to the panel.
 */
#include "scenes/SettingPanel.h"

#include <cstdio>

#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "event/EventDispatcher.h"
#include "scene/Director.h"
#include "scenes/Level_Screen.h"
#include "scenes/Shell.h"
#include "scenes/StoreLinks.h"
#include "widget/Menu.h"

using namespace engine;

namespace {

// The four tags must stay consecutive and in item order: init computes 101 + n - 1, so item 3 gets
// 103, the sound case.
constexpr int kToggleTag = 101;
constexpr int kLevelTag = 102;
constexpr int kSoundTag = 103;
constexpr int kShareTag = 104;
constexpr Vec2 kItemPosition{384, 512};
constexpr double kUnfoldEnableDelay = 0.5;
constexpr double kItemEnableDelay = 0.3;
constexpr double kLevelLeaveDelay = 0.5;
constexpr double kSlideStep = 0.1;  // item k slides for k × this
constexpr double kJellyStep = 0.1;
constexpr float kJellySquash = 0.9f;
constexpr double kPulseAgainDelay = 0.1;
constexpr double kPulseFirstDelay = 1.0;
constexpr double kPulseHalf = 0.3;
constexpr double kKeypadDelay = 1.0;
constexpr const char* kTapSound = "tap button 2.mp3";
constexpr const char* kSoundOnImage = "setting_Penal_3.png";
constexpr const char* kSoundOffImage = "setting_Penal_3_off_Btn.png";

std::string itemImage(int n) {
    if (n == 3) return isMusicOn ? kSoundOnImage : kSoundOffImage;
    char file[32];
    std::snprintf(file, sizeof file, "setting_Penal_%d.png", n);
    return file;
}

// Sets both pictures, or a press would still show the old state.
void showItemImage(MenuItemImage* item, const std::string& file) {
    item->setNormalImage(file);
    item->setSelectedImage(file);
}

}  // namespace

// The row stores the address of open, so a panel must not be copied or moved; create() and
// makeScene build it on the heap and pass on just the pointer.
SettingPanel::SettingPanel() { panel_State.add("open", open); }

std::unique_ptr<SettingPanel> SettingPanel::create() {
    auto panel = std::make_unique<SettingPanel>();
    panel->init();
    return panel;
}

std::unique_ptr<Scene> SettingPanel::createScene() { return shell::makeScene<SettingPanel>(); }

bool SettingPanel::init() {
    scheduleOnce([] {}, kKeypadDelay, "enableKeypad");

    auto keys = std::make_unique<KeyboardListener>();
    keys->onKeyReleased = [](KeyCode key) {
        if (key == KeyCode::Back) Director::get().replaceScene("Level_Screen", &Level_Screen::createScene);
    };
    Director::get().dispatcher().addListener(std::move(keys), this);

    auto menuNode = Menu::create();
    for (int n = 1; n <= 4; ++n) {
        auto item =
            MenuItemImage::create(itemImage(n), itemImage(n), [this](MenuItemImage* sender) { settingAction(sender); });
        item->setScale(designScale());
        item->setTag(kToggleTag + n - 1);
        item->setPosition(designPoint(kItemPosition.x, kItemPosition.y));
        item->setName("items[" + std::to_string(n) + "]");
        // The menu node owns the item; the array keeps a plain pointer for later use.
        items[n - 1] = menuNode->addItem(std::move(item));
    }
    for (int n = 2; n <= 4; ++n) items[n - 1]->setVisible(false);
    setItemsEnabled(false);
    menuNode->setPosition(0, 0);
    menu = addChild(std::move(menuNode));
    return true;
}

void SettingPanel::setItemsEnabled(bool on) {
    for (int n = 2; n <= 4; ++n) items[n - 1]->setEnabled(on);
}

void SettingPanel::enablePanelAfter(double seconds) {
    // Drops a pending timer so that the latest pause counts in full. If the panel unfolds at 0 s
    // and again at 0.4 s, the items are enabled at 0.9 s and not at 0.5 s.
    unschedule("enablePanel");
    scheduleOnce([this] { enablePanel(); }, seconds, "enablePanel");
}

void SettingPanel::enablePanel() { setItemsEnabled(true); }

// Squeezes the width, then the height, then returns to the design scale, in three steps of 0.1 s.
void SettingPanel::jelly(Node* item) {
    float fx = shell::fx(), fy = shell::fy();
    item->runAction(actions::seq(actions::scaleTo(kJellyStep, kJellySquash * fx, fy),
                                 actions::scaleTo(kJellyStep, fx, kJellySquash * fy),
                                 actions::scaleTo(kJellyStep, designScale())));
}

// The items always slide out from the toggle, so a toggle tapped mid-slide cannot push them
// further right each time.
void SettingPanel::unfold() {
    open = true;
    setItemsEnabled(false);
    // The 0.5 s pause outlasts the slowest slide, item 4's 0.3 s.
    enablePanelAfter(kUnfoldEnableDelay);
    Vec2 home = items[0]->position();
    for (int k = 1; k <= 3; ++k) {
        MenuItemImage* item = items[k];
        // Cancels a fold still under way, whose final hide would otherwise make the item vanish
        // after it had slid out.
        item->stopAllActions();
        item->setVisible(true);
        // With a 100-wide picture and fx of 0.5, the items stop 50, 100 and 150 to the right of
        // the toggle.
        Vec2 to{home.x + k * item->contentSize().width * shell::fx(), home.y};
        item->runAction(actions::moveTo(k * kSlideStep, to));
    }
}

void SettingPanel::fold() {
    open = false;
    setItemsEnabled(false);
    Vec2 home = items[0]->position();
    for (int k = 1; k <= 3; ++k) {
        MenuItemImage* item = items[k];
        item->stopAllActions();
        // Hides the item only once it is back underneath the toggle.
        item->runAction(actions::seq(actions::moveTo(k * kSlideStep, home), actions::hide()));
    }
}

void SettingPanel::settingAction(Node* sender) {
    // While isPopupOpen is set, every item is ignored, the toggle included.
    if (isPopupOpen || !sender) return;
    switch (sender->tag()) {
        case kToggleTag:
            shell::playEffect(kTapSound);
            jelly(sender);
            if (open) {
                fold();
            } else {
                shell::playEffect(kTapSound);
                unfold();
            }
            break;
        case kLevelTag:
            shell::playEffect(kTapSound);
            setItemsEnabled(false);
            enablePanelAfter(kItemEnableDelay);
            jelly(sender);
            scheduleOnce([this] { navigationLevel(); }, kLevelLeaveDelay, "navigationLevel");
            break;
        case kSoundTag: {
            jelly(sender);
            bool turnOn = !isMusicOn;
            // Asked for only when turning off, and before the switches change below.
            if (!turnOn) shell::playEffect(kTapSound);
            // Picks the picture from turnOn, because itemImage would read isMusicOn, which has not
            // changed yet.
            showItemImage(items[2], turnOn ? kSoundOnImage : kSoundOffImage);
            shell::setAudioSwitches(turnOn, turnOn);
            setItemsEnabled(false);
            enablePanelAfter(kItemEnableDelay);
            break;
        }
        case kShareTag:
            shell::playEffect(kTapSound);
            jelly(sender);
            setItemsEnabled(false);
            enablePanelAfter(kItemEnableDelay);
            // Hides the whole panel, toggle included; penal_open is what shows it again.
            if (!way_Out) setVisible(false);
            NativeBridge::openShareGameLink(storeLinks().gamePage.c_str());
            break;
        default:
            break;
    }
}

void SettingPanel::penal_open() {
    shell::playEffect(kTapSound);
    way_Out = true;
    setVisible(true);
    if (open) {
        // An open row needs no slide, so the pulse starts almost at once. Otherwise it waits 1 s,
        // well after unfold has cleared the old actions and the slide has ended.
        scheduleOnce([this] { level_btn_effect(); }, kPulseAgainDelay, "level_btn_effect");
        return;
    }
    unfold();
    scheduleOnce([this] { level_btn_effect(); }, kPulseFirstDelay, "level_btn_effect");
}

void SettingPanel::level_btn_effect() {
    float ds = designScale();
    items[1]->runAction(actions::repeatForever(
        actions::seq(actions::scaleTo(kPulseHalf, kJellySquash * ds), actions::scaleTo(kPulseHalf, ds))));
}

void SettingPanel::navigationLevel() { Director::get().replaceScene("Level_Screen", &Level_Screen::createScene); }

void SettingPanel::describeState(StateList& out, std::string_view prefix) const { panel_State.describe(out, prefix); }
