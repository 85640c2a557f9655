/*
 * Runs the level menu: a scrolling stack of buttons built from the installed activity rows, with a
 * Home button and either a loading layer or a rating popup on top. The set-up builds the nodes
 * first, then chooses the overlay, then scrolls the list into place. A press goes to the popup or
 * Home, while a level is picked on release, so that a drag can be told from a tap. A locked level
 * asks for a rewarded unlock; an open one starts a short timer that swaps in the activity's scene.
 * Global touch dispatch is switched off during the waits and has to be switched on again
 * afterwards.
 */
#include "scenes/Level_Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ads/AdNetwork.h"
#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "event/EventDispatcher.h"
#include "platform/OpenUrl.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/ActivityFrame.h"
#include "scenes/Main_Screen.h"
#include "scenes/RewardedUnlock.h"
#include "scenes/Shell.h"
#include "scenes/StoreLinks.h"
#include "widget/Label.h"
#include "widget/ParticleSystem.h"
#include "widget/ScrollView.h"

using namespace engine;

namespace {

// Opacity doubles as the lock state: tapLevel() treats a button at exactly this value as locked,
// so fading a button to 150 for looks would lock it.
constexpr int kLockedOpacity = 150;
constexpr int kUnlockedOpacity = 255;
constexpr float kFirstButtonY = 120;
constexpr float kButtonGap = 20;
constexpr float kTapSlop = 10;
constexpr double kKeypadDelay = 1.0;
constexpr double kBackgroundFrame = 0.3;
constexpr double kRoundTurnSeconds = 10.0;
constexpr double kHomeWait = 1.5, kHomeSlide = 0.5;
constexpr Vec2 kHomeStart{-560, 1000}, kHomeEnd{60, 1000};
constexpr int kHomeZ = 3;
constexpr double kListScaleIn = 0.1, kListScroll = 1.0, kListTouchWait = 1.0;
constexpr double kRedirectDelay = 0.6;
constexpr int kRatePromptCount = 3;
constexpr int kOverlayZ = 100;
constexpr Color4B kDimColor{10, 10, 10, 210};
constexpr Color3B kGreen{0, 255, 0};
constexpr double kLoadingGrow = 0.5, kLoadingHold = 1.0, kLoadingSpin = 3.0;
constexpr float kLoadingFontSize = 50;
constexpr float kRateDimScale = 1.5f;
constexpr double kRateOpenSoundDelay = 0.3, kRateGrow = 0.5, kRateShrink = 0.3, kRateEasePeriod = 0.3;
constexpr double kRatePress = 0.15;
constexpr double kRateTouchOff = 0.5, kCloseTouchOff = 1.3;
constexpr const char* kTapSound = "tap button 2.mp3";

// Level 1 is open from the start. For the others the stored flag has the opposite sense to the
// key's name: true means unlocked, and an unset flag that reads false means locked.
bool isLocked(int n) { return n >= 2 && !NativeBridge::GetUserDefaultBool(keys::levelLock(n)); }

// The row of the activity a level starts, when it is built (null otherwise).
const ActivityRow* routeOf(int level) {
    const ActivityRow* row = activityRow(level);
    return row && row->create ? row : nullptr;
}

// A full-screen layer that scales about the middle of the screen.
template <class L>
L* centred(L* layer) {
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(designPoint(320, 568));
    return layer;
}

// The popup's final scale: the design space against a 768 × 1024 reference screen.
float ratePopupScale() {
    // Averages the two axis ratios. With a portrait design and window, 640/768 = 0.833 and
    // 1136/1024 = 1.109 give about 0.971; landscape for both swaps the terms and gives the same
    // result.
    bool portrait = screenSize.width < screenSize.height;
    Size window = Director::get().visibleSize();
    float across = (portrait ? 640.0f : 1136.0f) / (window.width < window.height ? 768.0f : 1024.0f);
    float down = (portrait ? 1136.0f : 640.0f) / (window.width > window.height ? 768.0f : 1024.0f);
    return (across + down) / 2;
}

}  // namespace

std::unique_ptr<Scene> Level_Screen::createScene() { return shell::makeScene<Level_Screen>(); }

bool Level_Screen::init() {
    scheduleOnce([] {}, kKeypadDelay, "enableKeypad");
    auto keys = std::make_unique<KeyboardListener>();
    keys->onKeyReleased = [this](KeyCode) { onKeyReleased(); };
    Director::get().dispatcher().addListener(std::move(keys), this);

    auto touches = std::make_unique<TouchAllAtOnceListener>();
    touches->onTouchesBegan = [this](const std::vector<Touch>& t) {
        if (!t.empty()) touchBegan(convertToNodeSpace(t.front().location));
    };
    touches->onTouchesEnded = [this](const std::vector<Touch>& t) {
        if (!t.empty()) touchEnded(convertToNodeSpace(t.front().location));
    };
    // The pointer is kept so that a press on Home can disable this listener alone.
    touchListener = Director::get().dispatcher().addListener(std::move(touches), this);
    // Dispatch is global and may still be off from the Done press of the activity just left. This
    // has to come before decideEntry(), whose loading layer switches it off again.
    shell::setTouchDispatch(true);

    addBackdrop();
    addLevelList();
    addHomeAndDecorations();
    success_Effect = addChild(ParticleSystem::create("successParticles.plist"));
    success_Effect->setName("success_Effect");
    success_Effect->setPosition(designPoint(384, 512));
    success_Effect->setScale(designScale());
    success_Effect->stop();

    decideEntry();
    startListIntro();

    shell::addBottomFiller(*this);
    return true;
}

void Level_Screen::addBackdrop() {
    Sprite* bg = shell::addScaledSprite(*this, "Level_bg_1.png", {320, 568}, "background");
    bg->runAction(actions::repeatForever(actions::animate({"Level_bg_1.png", "Level_bg_2.png"}, kBackgroundFrame)));
    shell::addScaledSprite(*this, "Center_Round_Animation_Objact.png", {320, 568})
        ->runAction(shell::spinForever(kRoundTurnSeconds));
}

// One button per row in play: the last level at the bottom of the list, level 1 at the top, centres one
// button height plus a gap apart.
void Level_Screen::addLevelList() {
    list_Panel = shell::addScaledSprite(*this, "LevelMiddlePenal.png", {320, 520}, "list_Panel");
    Size panel = list_Panel->contentSize();
    auto list = ScrollView::create(panel);
    const std::vector<ActivityRow>& rows = activityRows();
    // Both vectors are indexed by level minus one, which relies on the rows being installed in
    // level order without gaps.
    level_Buttons.assign(rows.size(), nullptr);
    video_Badges.assign(rows.size(), nullptr);
    float offset = kFirstButtonY;
    for (int n = levels(); n >= 1; --n) {
        Sprite* button = list->addContent(Sprite::create(levelButtonImage(rows[size_t(n - 1)])));
        button->setName("level_Buttons[" + std::to_string(n) + "]");
        button->setPosition(panel.width / 2, offset * shell::fy());
        button->setScale(designScale());
        Size b = button->contentSize();
        Sprite* badge = button->addChild(Sprite::create("video_Btn.png"));
        badge->setName("video_Badges[" + std::to_string(n) + "]");
        badge->setPosition(b.width / 2, b.height / 2);
        badge->setVisible(false);
        badge->setScale(designScale());
        // The offset stays in unscaled units and is one step ahead of the button just placed. With
        // buttons 150 high the centres are 120, 290, 460 and so on, each multiplied by fy() when
        // set.
        offset = std::floor(offset + b.height + kButtonGap);
        if (isLocked(n)) {
            button->setOpacity(kLockedOpacity);
            badge->setVisible(true);
        }
        level_Buttons[n - 1] = button;
        video_Badges[n - 1] = badge;
    }
    list->setViewSize(panel);
    // Buttons shorter than twice the first offset would stick out above the stack's height: the content
    // then grows to the top edge of level 1 so that it can be scrolled fully into view.
    float top = rows.empty() ? 0 : level_Buttons[0]->boundingBox().maxY();
    // Eight buttons 150 high at scale 1 leave the offset at 1480, so the stack measures 1360.
    // Level 1 is centred at 1310 with its top edge at 1385, so the larger 1385 is used.
    list->setContentSize({panel.width, std::max(offset - kFirstButtonY, top)});
    list->setDirection(ScrollView::Direction::Vertical);
    list->setPosition(0, 0);
    list->setScale(designScale());
    // Dragging stays off until startListIntro() has finished its scroll, so the player can't pull
    // against it.
    list->setTouchEnabled(false);
    list->setContentOffset({0, 0});
    list->setName("level_List");
    level_List = list_Panel->addChild(std::move(list));
}

void Level_Screen::addHomeAndDecorations() {
    shell::addScaledSprite(*this, "Up_Part_BG.png", {320, 568});
    home_Button = shell::addScaledSprite(*this, "Home.png", kHomeStart, "home_Button", kHomeZ);
    home_Button->setOpacity(255);
    home_Button->runAction(
        actions::seq(actions::delay(kHomeWait), actions::moveTo(kHomeSlide, designPoint(kHomeEnd.x, kHomeEnd.y))));
    Sprite* left = shell::addScaledSprite(*this, "Still_Moving_Object_Left.png", {45, 930});
    // The anchor lies on the top edge, so the ornament turns about the point it hangs from.
    left->setAnchorPoint({0.4f, 1.0f});
    left->runAction(shell::swingForever());
    Sprite* right = shell::addScaledSprite(*this, "Still_Moving_Object_Right.png", {595, 930});
    right->setAnchorPoint({0.6f, 1.0f});
    right->runAction(shell::swingForever());
}

void Level_Screen::decideEntry() {
    // The cases are tried in order. A set Ismain is used up and shows no overlay, leaving the
    // count alone. The popup needs a count of exactly 3 and no stored rating, and it resets the
    // count. Any other entry gets the loading layer.
    if (Ismain) {
        Ismain = false;
    } else if (LevelRateCount == kRatePromptCount && !NativeBridge::GetUserDefaultBool(keys::kRated)) {
        LevelRateCount = 0;
        RatePopupOpen();
    } else {
        Loding_S_Create();
    }
}

// Scrolls from level 8 up to level 1; the player may drag the list once it stops.
void Level_Screen::startListIntro() {
    list_Panel->runAction(
        actions::seq(actions::show(), actions::callback([this] {
                         level_List->runAction(actions::scaleTo(kListScaleIn, designScale()));
                         level_List->setContentOffset({0, 0});
                         // The rise is the part of the content that doesn't fit the view. For
                         // content 1385 high in a view of 800 the offset runs from 0, the last
                         // level, to -585, where level 1 meets the top edge.
                         float rise = level_List->scrollContentSize().height - level_List->viewSize().height;
                         level_List->setContentOffset({0, -rise}, kListScroll);
                     }),
                     actions::delay(kListTouchWait), actions::callback([this] { level_List->setTouchEnabled(true); })));
}

void Level_Screen::Loding_S_Create() {
    if (loading_Layer) loading_Layer->removeFromParent();
    // Touches stay off while the layer grows and holds, 0.5 + 1.0 = 1.5 s. The sequence below is
    // what switches them on again, so it must run to its end.
    shell::setTouchDispatch(false);
    LayerColor* dim = centred(addChild(LayerColor::create(kDimColor), kOverlayZ));
    dim->setName("loading_Layer");
    dim->setScale(0);
    Sprite* spinner = shell::addScaledSprite(*dim, "Loding.png", {320, 568});
    spinner->setColor(kGreen);
    spinner->runAction(shell::spinForever(kLoadingSpin));
    Label* label = dim->addChild(Label::create("FULL AD LOADING...", "Arial Rounded MT Bold", kLoadingFontSize));
    label->setName("loading_Label");
    label->setColor(kGreen);
    label->setPosition(designPoint(310, 338));
    dim->runAction(actions::seq(actions::scaleTo(kLoadingGrow, designScale()), actions::delay(kLoadingHold),
                                actions::callback([this] {
                                    // Cleared before removeSelf() takes the layer away, so that a
                                    // later call doesn't try to remove a node that is gone.
                                    loading_Layer = nullptr;
                                    AdNetwork::getInstance()->FullAdShow();
                                    shell::setTouchDispatch(true);
                                }),
                                actions::removeSelf()));
    loading_Layer = dim;
}

void Level_Screen::RatePopupOpen() {
    rate_Popup_Open = true;
    // A closed popup stays in the scene at scale 0, so the previous one is removed here before a
    // new one is built.
    if (rate_Popup) rate_Popup->removeFromParent();
    if (rate_Dim) rate_Dim->removeFromParent();
    scheduleOnce([] { shell::playEffect("pop up Window open.mp3"); }, kRateOpenSoundDelay, "rate_open_sound");

    rate_Dim = centred(addChild(LayerColor::create(kDimColor), kOverlayZ));
    rate_Dim->setName("rate_Dim");
    rate_Dim->setScale(kRateDimScale * designScale());

    rate_Popup = centred(addChild(Layer::create(), kOverlayZ));
    rate_Popup->setName("rate_Popup");
    rate_Popup->setScale(0);
    shell::addFittedSprite(*rate_Popup, "RP_Back_Panel.png", {320, 568});
    rate_Button = shell::addFittedSprite(*rate_Popup, "RP_Rate.png", {320, 344}, "rate_Button");
    rate_Close_Button = shell::addFittedSprite(*rate_Popup, "Rate_Close_Button.png", {524, 737}, "rate_Close_Button");
    rate_Popup->runAction(
        actions::ease(actions::scaleTo(kRateGrow, ratePopupScale()), Ease::ElasticInOut, kRateEasePeriod));
}

void Level_Screen::touchBegan(Vec2 point) {
    // Stored before the popup check because touchEnded() measures every release from this point,
    // whichever branch handled the press.
    touch_Start = point;
    if (rate_Popup_Open) {
        tapRatePopup(point);
        return;
    }
    if (home_Button->boundingBox().containsPoint(point)) {
        shell::playEffect(kTapSound);
        // Stops the release of this press, and further taps, from reaching the scene while it is
        // being replaced.
        touchListener->setEnabled(false);
        home_Button->runAction(shell::fittedBounce());
        Director::get().replaceScene("Main_Screen", &Main_Screen::createScene);
    }
}

bool Level_Screen::tapRatePopup(Vec2 point) {
    // The buttons' boxes are in the popup's own space, and the popup has its own scale and anchor,
    // so the point goes there by way of world space.
    Vec2 inPopup = rate_Popup->convertToNodeSpace(convertToWorldSpace(point));
    if (rate_Button->boundingBox().containsPoint(inPopup)) {
        pressRatePopupButton(rate_Button, kRateTouchOff, true);
        return true;
    }
    if (rate_Close_Button->boundingBox().containsPoint(inPopup)) {
        pressRatePopupButton(rate_Close_Button, kCloseTouchOff, false);
        return true;
    }
    return false;
}

void Level_Screen::pressRatePopupButton(Sprite* button, double touchOffSeconds, bool rate) {
    // Blocks a second press during the animation. The two scalings end after 0.15 + 0.15 = 0.3 s,
    // when closeRatePopup() clears the open flag; touches return later, at 0.5 s for Rate or 1.3 s
    // for Close.
    shell::setTouchDispatch(false);
    scheduleOnce([this] { set_touch_on(); }, touchOffSeconds, "set_touch_on");
    shell::playEffect(kTapSound);
    button->runAction(actions::seq(actions::scaleTo(kRatePress, 0.9f * designScale()),
                                   actions::scaleTo(kRatePress, designScale()), actions::callback([this, rate] {
                                       if (rate) engine::openUrl(storeLinks().gamePage);
                                       shell::playEffect("pop up Window close.mp3");
                                       // Only the Rate button stores this. After Close the flag
                                       // stays unset, so the prompt can appear again when the
                                       // count next reaches 3.
                                       if (rate) NativeBridge::SetUserDefaultBool(keys::kRated, true);
                                       closeRatePopup();
                                   })));
}

void Level_Screen::closeRatePopup() {
    rate_Popup->runAction(actions::ease(actions::scaleTo(kRateShrink, 0), Ease::ElasticInOut, kRateEasePeriod));
    rate_Dim->runAction(actions::seq(actions::delay(kRateShrink), actions::removeSelf()));
    // The node lives on until its delayed removal, but the pointer is dropped at once so that
    // RatePopupOpen() won't remove it a second time.
    rate_Dim = nullptr;
    rate_Popup_Open = false;
}

void Level_Screen::touchEnded(Vec2 point) {
    // A finger that moved 10 units or more was dragging the list. A move from (100, 100) to (106,
    // 108) is exactly 10 and is already no tap.
    if (point.distance(touch_Start) >= kTapSlop) return;
    Vec2 world = convertToWorldSpace(point);
    Vec2 inPanel = list_Panel->convertToNodeSpace(world);
    Rect visible(level_List->position().x, level_List->position().y, level_List->viewSize().width,
                 level_List->viewSize().height);
    // Buttons scrolled out of the panel still have boxes, so a touch outside the visible window
    // must be dropped before they are tested.
    if (!visible.containsPoint(inPanel)) return;
    // Button boxes are in content space, so the scroll offset is taken out. At offset -585 a touch
    // at height 100 in the list lies at 685 in the content.
    Vec2 inList = level_List->convertToNodeSpace(world) - level_List->contentOffset();
    for (int n = 1; n <= levels(); ++n) {
        Sprite* button = level_Buttons[n - 1];
        // A button still playing its bounce ignores further taps.
        if (button->boundingBox().containsPoint(inList) && button->numberOfRunningActions() == 0) {
            tapLevel(n);
            return;
        }
    }
}

void Level_Screen::tapLevel(int n) {
    Sprite* button = level_Buttons[n - 1];
    if (button->opacity() == kLockedOpacity) {
        video_Level = n;
        // The tap that asks for the unlock never starts the level. The callback raises the opacity
        // to 255, which is what lets the next tap through the check above.
        askRewardedUnlock(*this, keys::levelLock(n), [this, n] {
            level_Buttons[n - 1]->setOpacity(kUnlockedOpacity);
            video_Badges[n - 1]->setVisible(false);
        });
        return;
    }
    // A level whose row has no factory ignores the tap, before touches are switched off or an ad
    // is requested.
    if (!routeOf(n)) return;
    // Keeps a second tap from choosing another level during the 0.6 s before ViewRedirect() reads
    // chosen_Level.
    shell::setTouchDispatch(false);
    chosen_Level = n;
    AdNetwork::getInstance()->FullAdShow();
    scheduleOnce([this] { ViewRedirect(); }, kRedirectDelay, "ViewRedirect");
    shell::playEffect("play_btn_click 3.mp3");
    button->runAction(shell::fittedBounce());
    // The button sits in scrolled, scaled content while the effect is a child of the scene, so the
    // position is converted through world space.
    success_Effect->setPosition(convertToNodeSpace(button->parent()->convertToWorldSpace(button->position())));
    success_Effect->restart();
}

void Level_Screen::ViewRedirect() {
    // The lambda carries its own copy of the row, so creating the scene doesn't depend on the
    // installed table staying unchanged.
    if (const ActivityRow* row = routeOf(chosen_Level))
        Director::get().replaceScene(row->className, [route = *row] { return route.create(route); });
}

void Level_Screen::set_touch_on() { shell::setTouchDispatch(true); }

// Any released key leads back to the main screen, since the key code is not looked at.
void Level_Screen::onKeyReleased() {
    Director::get().audio().stopAllEffects();
    Director::get().replaceScene("Main_Screen", &Main_Screen::createScene);
}

void Level_Screen::describeState(StateList& out) const {
    out.emplace_back("chosen_Level", int64_t(chosen_Level));
    out.emplace_back("video_Level", int64_t(video_Level));
    out.emplace_back("rate_Popup_Open", rate_Popup_Open);
}
