/*
 * Builds the title screen in init, plays its entrance a second later, and turns taps into sounds,
 * links or the move to Level_Screen. addNodes places the title and bottom buttons at their waiting
 * points; Entery_Effect then moves them to where they rest. Touches pass two gates: the
 * engine-wide dispatch, which init switches on, and this screen's own listener, which set_touch_on
 * and pauseTouches control. Work set for later runs through named scheduleOnce timers on this
 * layer.
 */
#include "scenes/Main_Screen.h"

#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "event/EventDispatcher.h"
#include "platform/OpenUrl.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/Level_Screen.h"
#include "scenes/Shell.h"
#include "scenes/StoreLinks.h"
#include "widget/ParticleSystem.h"

using namespace engine;

namespace {

constexpr double kKeypadDelay = 1.0;
constexpr double kEntranceDelay = 1.0;
constexpr double kFirstTouchOn = 1.0;
// This delay and kEntranceTouchOn count from Entery_Effect, not from init. The title sound
// therefore comes just as the 1 s title drop ends, and 3.22 s outlasts the bottom buttons' 2 s
// wait plus 1 s slide.
constexpr double kTitleSoundDelay = 1.0;
constexpr double kEntranceTouchOn = 3.22;
constexpr double kTitleTapPause = 2.22;
constexpr double kButtonTapPause = 1.0;
constexpr double kLeaveDelay = 1.0;
constexpr double kEyeWait = 2.0, kEyeBlink = 1.0;
constexpr int kEyeBlinks = 2;
constexpr Vec2 kTitleStart{313, 1500}, kTitleRest{313, 930}, kTitleBob{313, 940};
constexpr double kTitleDrop = 1.0, kBobWait = 1.0, kBobLeg = 0.2;
constexpr int kBobs = 3;
constexpr double kButtonWait = 2.0, kButtonSlide = 1.0;
constexpr const char* kTapSound = "tap button 2.mp3";
constexpr const char* kSoundOnImage = "mainscreen_soundon.png";
constexpr const char* kSoundOffImage = "mainscreen_soundof.png";

// The bottom buttons: where each waits off screen and where it slides to.
struct SlideIn {
    Vec2 from, to;
};
constexpr SlideIn kSoundSlide{{-500, 55}, {55, 55}};
constexpr SlideIn kMoreGamesSlide{{1000, 55}, {583, 55}};
constexpr SlideIn kShareSlide{{320, -500}, {320, 55}};

// Reads only the end point. The start is wherever addNodes put the button, so both places must use
// the same SlideIn row.
ActionPtr slideIn(const SlideIn& s) {
    return actions::seq(actions::delay(kButtonWait),
                        actions::ease(actions::moveTo(kButtonSlide, designPoint(s.to.x, s.to.y)), Ease::BounceInOut));
}

}  // namespace

std::unique_ptr<Scene> Main_Screen::createScene() { return shell::makeScene<Main_Screen>(); }

bool Main_Screen::init() {
    scheduleOnce([] {}, kKeypadDelay, "enableKeypad");
    auto keys = std::make_unique<KeyboardListener>();
    keys->onKeyReleased = [this](KeyCode key) {
        if (key == KeyCode::Back) onKeyReleased();
    };
    Director::get().dispatcher().addListener(std::move(keys), this);
    auto touches = std::make_unique<TouchAllAtOnceListener>();
    touches->onTouchesBegan = [this](const std::vector<Touch>& t) {
        if (!t.empty()) touchBegan(convertToNodeSpace(t.front().location));
    };
    // The listener itself is handed to the dispatcher; the plain pointer kept here is what later
    // switches this screen's touches on and off.
    touchListener = Director::get().dispatcher().addListener(std::move(touches), this);
    touchListener->setEnabled(false);
    // A level screen left by the back key while its overlay or a level tap held touches off would
    // otherwise leave this screen deaf for good.
    shell::setTouchDispatch(true);

    Ismain = true;
    // Must come before anything below that uses a sprite pointer, since those are null until
    // addNodes fills them.
    addNodes();

    // One cycle is a 2 s wait and two blinks within 1 s. The closing hide leaves the eyelid
    // picture invisible during the next wait, whatever state the blink ended in.
    eye_Blink->runAction(actions::repeatForever(
        actions::seq(actions::delay(kEyeWait), actions::blink(kEyeBlink, kEyeBlinks), actions::hide())));

    Director::get().audio().playBackgroundMusic("Music_Sound.mp3", true);
    // The music is started whether or not it is switched on, so the current switches are applied
    // right after it to set the volumes.
    shell::setAudioSwitches(isMusicOn, isSoundOn);

    scheduleOnce([this] { Entery_Effect(); }, kEntranceDelay, "Entery_Effect");
    scheduleOnce([this] { set_touch_on(); }, kFirstTouchOn, "set_touch_on");
    touchListener->setEnabled(false);
    shell::addBottomFiller(*this);
    return true;
}

void Main_Screen::addNodes() {
    background = shell::addScaledSprite(*this, "mainscreen_bg.png", {320, 568}, "background");
    character = shell::addScaledSprite(*this, "main_Screen_character.png", {320, 570}, "character", 2);
    eye_Blink = shell::addScaledSprite(*this, "Main-Screen_Eye_Blink.png", {320, 570}, "eye_Blink", 2);
    eye_Blink->setVisible(false);
    title = shell::addScaledSprite(*this, "mainscreen_title_1.png", kTitleStart, "title", 2);

    // The play button hangs from the title; its tap area is a hidden child, not the image itself.
    play_Button = shell::addScaledSprite(*title, "mainscreen_play.png", {0, 0}, "play_Button", 2);
    // Anchoring at the top middle makes the swing turn about the button's upper edge, like
    // something hung there. The position below is in the title's own space, so the button follows
    // the title as it drops and bobs.
    play_Button->setAnchorPoint({0.5f, 1.0f});
    play_Button->setPosition(136, 37);
    // Borrows the sound picture just for its box. Hiding it doesn't affect the tap test, which
    // reads boundingBox and not visibility.
    play_Hit_Area = shell::addScaledSprite(*play_Button, kSoundOnImage, {0, 0}, "play_Hit_Area", -2);
    play_Hit_Area->setPosition(105, 291);
    play_Hit_Area->setVisible(false);

    sound_Button =
        shell::addScaledSprite(*this, isMusicOn ? kSoundOnImage : kSoundOffImage, kSoundSlide.from, "sound_Button", 2);
    more_Games_Button =
        shell::addScaledSprite(*this, "mainscreen_moreapp.png", kMoreGamesSlide.from, "more_Games_Button", 2);
    share_Button = shell::addScaledSprite(*this, "Share_Btn.png", kShareSlide.from, "share_Button", 2);

    sparkle = addChild(ParticleSystem::create("New_Event_Complete.plist"), 2);
    sparkle->setName("sparkle");
    sparkle->setPosition(designPoint(437, 221));
    sparkle->setScale(designScale());
    // Stays quiet until a tap on play moves it to the finger and restarts it.
    sparkle->stop();
}

void Main_Screen::Entery_Effect() {
    scheduleOnce([this] { Title_Sound(); }, kTitleSoundDelay, "Title_Sound");
    scheduleOnce([this] { set_touch_on(); }, kEntranceTouchOn, "set_touch_on");

    title->runAction(actions::moveTo(kTitleDrop, designPoint(kTitleRest.x, kTitleRest.y)));
    auto bob = actions::seq(actions::moveTo(kBobLeg, designPoint(kTitleBob.x, kTitleBob.y)),
                            actions::moveTo(kBobLeg, designPoint(kTitleRest.x, kTitleRest.y)));
    // Runs alongside the drop above. Its opening 1 s wait equals kTitleDrop, so the first bob
    // starts when the title has landed; a shorter wait would have two moves pulling at the title
    // at once. A full cycle takes 1 + 3 × 0.4 = 2.2 s.
    title->runAction(
        actions::repeatForever(actions::seq(actions::delay(kBobWait), actions::repeat(std::move(bob), kBobs))));
    play_Button->runAction(shell::swingForever());

    more_Games_Button->runAction(slideIn(kMoreGamesSlide));
    share_Button->runAction(slideIn(kShareSlide));
    sound_Button->runAction(slideIn(kSoundSlide));
}

void Main_Screen::Title_Sound() { shell::playEffect("title_Sound.mp3"); }

void Main_Screen::set_touch_on() { touchListener->setEnabled(true); }

bool Main_Screen::touchesOn() const { return touchListener->isEnabled(); }

void Main_Screen::Next_View() { Director::get().replaceScene("Level_Screen", &Level_Screen::createScene); }

void Main_Screen::pauseTouches(double seconds) {
    touchListener->setEnabled(false);
    scheduleOnce([this] { set_touch_on(); }, seconds, "set_touch_on");
}

// Takes a point in this layer's space and acts on the first box that contains it, so where boxes
// overlap the order of the branches decides, with the title first.
void Main_Screen::touchBegan(Vec2 point) {
    if (title->boundingBox().containsPoint(point)) {
        pauseTouches(kTitleTapPause);
        shell::playEffect("title_Sound.mp3");
        title->runAction(shell::fittedBounce());
    } else if (sound_Button->boundingBox().containsPoint(point)) {
        pauseTouches(kButtonTapPause);
        sound_Button->runAction(shell::fittedBounce());
        shell::playEffect(kTapSound);
        // Comes after the tap sound, so that sound is asked for under the old switch setting even
        // when this tap turns effects off.
        toggleSound();
    } else if (play_Hit_Area->boundingBox().containsPoint(
                   play_Button->convertToNodeSpace(convertToWorldSpace(point)))) {
        // Unlike the other branches this sets no timer to switch touches back on, because the
        // screen is about to be replaced. The 1 s before Next_View leaves room for the 0.4 s
        // bounce and the sparkle.
        touchListener->setEnabled(false);
        shell::playEffect("start.mp3");
        play_Button->runAction(shell::fittedBounce());
        sparkle->setPosition(point);
        sparkle->restart();
        scheduleOnce([this] { Next_View(); }, kLeaveDelay, "Next_View");
    } else if (more_Games_Button->boundingBox().containsPoint(point)) {
        pauseTouches(kButtonTapPause);
        shell::playEffect(kTapSound);
        more_Games_Button->runAction(shell::fittedBounce());
        engine::openUrl(storeLinks().developerPage);
    } else if (share_Button->boundingBox().containsPoint(point)) {
        pauseTouches(kButtonTapPause);
        shell::playEffect(kTapSound);
        share_Button->runAction(shell::fittedBounce());
        NativeBridge::openShareGameLink(storeLinks().gamePage.c_str());
    }
}

// Music and sound effects are switched together.
void Main_Screen::toggleSound() {
    // The music switch alone decides the direction: with music off and effects on, one tap turns
    // both on.
    bool turnOn = !isMusicOn;
    sound_Button->setTexture(turnOn ? kSoundOnImage : kSoundOffImage);
    shell::setAudioSwitches(turnOn, turnOn);
}

void Main_Screen::onKeyReleased() {
    NativeBridge::ExitGame();
    scheduleOnce([] {}, kKeypadDelay, "enableKeypad");
}
