#include "activities/hair_garland/Gajra_View.h"

#include <cstdio>
#include <string>

#include "app/Globals.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/SettingPanel.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;

namespace {

constexpr int kLevel = 8;
// Variants each ornament cycles through (1..count; 0 is the starting image).
constexpr std::array<int, Gajra_View::kOrnaments> kVariantCount{15, 8, 15};
constexpr std::array<Vec2, Gajra_View::kOrnaments> kButtonPosition{{{570, 655}, {570, 360}, {570, 215}}};
constexpr Vec2 kOrnamentPosition{367, 603};
constexpr Vec2 kBackgroundPosition{320, 568};
constexpr Vec2 kBodyPosition{320, 565};
constexpr float kSparkleGlobalZ = 2000;
constexpr double kBackgroundWait = 2.0;
constexpr double kBackgroundFrame = 0.3;
constexpr double kTouchLockSeconds = 0.5;

std::string ornamentImage(int k, int v) {
    char file[40];
    std::snprintf(file, sizeof file, "Gajra_Item_%d_%d.png", k, v);
    return file;
}

}  // namespace

Gajra_View::Gajra_View() : ActivityFrame(kLevel) {}

std::unique_ptr<Scene> Gajra_View::createScene() { return shell::makeScene<Gajra_View>(); }

bool Gajra_View::init() {
    addTouchListener();
    addDecoration();

    // Drawn above everything, the settings panel included.
    sparkle = addSparkle();
    sparkle->setGlobalZOrder(kSparkleGlobalZ);

    addSettingsPanel();
    addDoneButton();
    addFinishEffect();
    variant.fill(0);
    changed.fill(false);
    finished = false;
    addBottomFiller();
    return true;
}

// Background, bride and ornaments; the hair middle sits over ornament 2 and under ornaments 1 and 3.
void Gajra_View::addDecoration() {
    background = shell::addFittedSprite(*this, "Gajra_BG_Animation_2.png", kBackgroundPosition, "background");
    std::vector<std::string> frames{"Gajra_BG_Animation_1.png", "Gajra_BG_Animation_2.png",
                                    "Gajra_BG_Animation_1.png", "Gajra_BG_Animation_2.png"};
    background->runAction(actions::repeatForever(
        actions::seq(actions::delay(kBackgroundWait), actions::animate(frames, kBackgroundFrame))));

    character = shell::addFittedSprite(*this, "Gajra_Charater.png", kBodyPosition, "character");
    ornaments[1] = shell::addFittedSprite(*this, ornamentImage(2, 0), kOrnamentPosition, "ornaments[2]");
    hair_Middle = shell::addFittedSprite(*this, "Hair_Middel.png", kBodyPosition, "hair_Middle");
    ornaments[0] = shell::addFittedSprite(*this, ornamentImage(1, 0), kOrnamentPosition, "ornaments[1]");
    ornaments[2] = shell::addFittedSprite(*this, ornamentImage(3, 0), kOrnamentPosition, "ornaments[3]");

    for (int k = 1; k <= kOrnaments; ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "Gajra_Btn_%d.png", k);
        buttons[k - 1] = shell::addFittedSprite(*this, file, kButtonPosition[k - 1], "buttons[" + std::to_string(k) + "]");
    }
}

void Gajra_View::touchBegan(Vec2 point) {
    for (int k = 1; k <= kOrnaments; ++k) {
        if (touch_Lock) return;
        if (buttons[k - 1]->boundingBox().containsPoint(point)) tapButton(k);
    }
}

void Gajra_View::tapButton(int k) {
    touch_Lock = true;
    shell::playEffect("object put in bin.mp3");
    buttons[k - 1]->runAction(shell::pressBounce());

    int& v = variant[k - 1];
    v = v >= kVariantCount[k - 1] ? 1 : v + 1;
    changed[k - 1] = true;
    ornaments[k - 1]->setTexture(ornamentImage(k, v));

    // The new voice cuts the bin sound short.
    Director::get().audio().stopAllEffects();
    rendum_Sound();
    shell::playEffect("particle 1.mp3");
    sparkle->setPosition(ornaments[k - 1]->position());
    sparkle->restart();

    if (changed[0] && changed[1] && changed[2] && !finished) celebrate();
    scheduleOnce([this] { touch_True(); }, kTouchLockSeconds, "touch_True");
}

void Gajra_View::celebrate() {
    shell::playEffect("particle 2.mp3");
    finished = true;
    finishEffect()->restart();
    settingsPanel()->penal_open();
}

void Gajra_View::touch_True() { unlockTouch(); }

void Gajra_View::describeState(StateList& out) const {
    ActivityFrame::describeState(out);
    for (int k = 1; k <= kOrnaments; ++k) {
        out.emplace_back("variant[" + std::to_string(k) + "]", int64_t(variant[k - 1]));
        out.emplace_back("changed[" + std::to_string(k) + "]", changed[k - 1]);
    }
    out.emplace_back("finished", finished);
}
