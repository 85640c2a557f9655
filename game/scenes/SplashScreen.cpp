/*
 * Shows an animated splash for 10.5 s, starts the ads meanwhile, then moves on to Main_Screen.
 * init sets four independent timers, all counted from the same moment, and nothing waits for the
 * ads: the scene changes on time whether or not they are ready.
 */
#include "scenes/SplashScreen.h"

#include "ads/AdNetwork.h"
#include "core/Globals.h"
#include "event/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/Main_Screen.h"
#include "scenes/Shell.h"

using namespace engine;

namespace {

constexpr double kAdStartDelay = 1.0;
constexpr double kJingleDelay = 1.0;
// Falls 7 s after the ad start at 1 s, which gives the networks time to get going, and 2.5 s
// before the scene changes.
constexpr double kBannerDelay = 8.0;
constexpr double kHomeDelay = 10.5;
constexpr double kRoundTurnSeconds = 10.0;
constexpr double kIconWait = 2.0, kIconFrame = 0.3;
constexpr int kIconPlays = 2;
constexpr double kLogoWait = 1.0, kLogoJump = 0.5;
constexpr float kLogoJumpHeight = 10;
constexpr int kLogoJumps = 2;
constexpr Vec2 kLogoStart{318, 735}, kLogoRest{318, 725};
constexpr double kLoadingBlinkSeconds = 1.0;
constexpr int kLoadingBlinks = 3;

}  // namespace

std::unique_ptr<Scene> SplashScreen::createScene() { return shell::makeScene<SplashScreen>(); }

bool SplashScreen::init() {
    // Touches arrive and are dropped: the splash cannot be skipped.
    auto touches = std::make_unique<TouchAllAtOnceListener>();
    auto ignore = [this](const std::vector<Touch>& t) {
        if (!t.empty()) (void)convertToNodeSpace(t.front().location);
    };
    touches->onTouchesBegan = ignore;
    touches->onTouchesMoved = ignore;
    touches->onTouchesEnded = ignore;
    Director::get().dispatcher().addListener(std::move(touches), this);

    addDecorations();

    scheduleOnce([this] { setPackageName(); }, kAdStartDelay, "setPackageName");
    scheduleOnce([this] { Sound_Play(); }, kJingleDelay, "Sound_Play");
    scheduleOnce([this] { LoadPackageName(); }, kBannerDelay, "LoadPackageName");
    scheduleOnce([this] { gotoHome(); }, kHomeDelay, "gotoHome");
    return true;
}

void SplashScreen::addDecorations() {
    Sprite* bg = addChild(Sprite::create("Splase_Screen_Bg.png"));
    bg->setName("background");
    bg->setPosition(designPoint(320, 568));
    Size s = bg->contentSize();
    // Stretches each axis on its own so the picture fills the screen exactly: 640 × 1136 on a 1280
    // × 1136 screen is scaled by 2 and 1. The check avoids dividing by zero when the picture has
    // no size.
    if (s.width > 0 && s.height > 0) bg->setScale(screenSize.width / s.width, screenSize.height / s.height);

    shell::addScaledSprite(*this, "Center_Round_Animation_Objact.png", {320, 568})
        ->runAction(shell::spinForever(kRoundTurnSeconds));

    Sprite* icon = shell::addScaledSprite(*this, "Icone_Animation_1.png", {320, 568});
    // Picture 2 comes first and picture 1 last, so the icon rests on its starting picture during
    // the 2 s wait. Two plays of two 0.3 s frames make 1.2 s of movement.
    auto iconPlay = actions::animate({"Icone_Animation_2.png", "Icone_Animation_1.png"}, kIconFrame);
    icon->runAction(actions::repeatForever(
        actions::seq(actions::delay(kIconWait), actions::repeat(std::move(iconPlay), kIconPlays))));

    // The first jump settles the logo 10 units lower; later ones hop in place.
    logo = shell::addScaledSprite(*this, "Vermaro.png", kLogoStart, "logo");
    // The target is a fixed point and not an offset, so repeating the jump does not carry the logo
    // further down.
    logo->runAction(actions::repeatForever(
        actions::seq(actions::delay(kLogoWait),
                     actions::jumpTo(kLogoJump, designPoint(kLogoRest.x, kLogoRest.y), kLogoJumpHeight, kLogoJumps))));

    loading_Sprite = addChild(Sprite::create("Loading.png"));
    loading_Sprite->setName("loading_Sprite");
    loading_Sprite->setPosition(designPoint(236, 364));
    // With the anchor on the left edge, the x of 236 is where the picture begins and not its
    // middle.
    loading_Sprite->setAnchorPoint({0.0f, 0.5f});
    loading_Sprite->setScale(shell::fx(), shell::fy());
    loading_Sprite->runAction(actions::repeatForever(actions::blink(kLoadingBlinkSeconds, kLoadingBlinks)));

    Sprite* left = shell::addScaledSprite(*this, "Still_Moving_Object_Left.png", {194, 477});
    // The swing turns about the anchor, here on the top edge and a little left of centre; the
    // right-hand piece mirrors it with 0.6.
    left->setAnchorPoint({0.4f, 1.0f});
    left->runAction(shell::swingForever());
    Sprite* right = shell::addScaledSprite(*this, "Still_Moving_Object_Right.png", {457, 477});
    right->setAnchorPoint({0.6f, 1.0f});
    right->runAction(shell::swingForever());
}

// Starts the ad SDKs before asking for ads to load. LoadPackageName relies on this having run
// first, which only the two delays ensure, so keep kAdStartDelay below kBannerDelay.
void SplashScreen::setPackageName() {
    AdNetwork::getInstance()->InitAllAdSdk();
    AdNetwork::getInstance()->IntloadAds();
}

void SplashScreen::Sound_Play() { shell::playEffect("Splash_Sound.mp3"); }

void SplashScreen::LoadPackageName() { AdNetwork::getInstance()->BannerAdsShow(); }

void SplashScreen::gotoHome() { Director::get().replaceScene("Main_Screen", &Main_Screen::createScene); }
