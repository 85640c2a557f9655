/*
 * Runs the shared course of a dressing activity, from building the scene to leaving for
 * Level_Screen. init() sets up touch, content, settings panel, Done button and finish effect, then
 * starts the activity. Each touch goes to the Done button first and otherwise to the activity's
 * own handlers. A Done tap unlocks the row's level at once and changes scene after the row's
 * delay. The looped sounds started on the way are tracked so that they can be stopped on exit.
 */
#include "scenes/ActivityFrame.h"

#include <cstdio>
#include <memory>

#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "event/EventDispatcher.h"
#include "platform/Random.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/Level_Screen.h"
#include "scenes/SettingPanel.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;

namespace {

constexpr Vec2 kPanelPosition{-330, 570};
constexpr int kPanelZ = 100;
constexpr float kDoneGlobalZ = 300;
constexpr Vec2 kEffectPosition{320, 568};  // the finish effect and the sparkle
constexpr int kFinishEffectZ = 500;
constexpr double kVoiceLockSeconds = 5.0;
constexpr uint32_t kVoiceCount = 11;

}  // namespace

ActivityFrame::ActivityFrame(const ActivityRow& row) : row_(row) {
    scene_State.add("touch_Lock", touch_Lock);
    scene_State.add("voice_Lock", voice_Lock);
}

ActivityFrame::~ActivityFrame() = default;

bool ActivityFrame::init() {
    addTouchListener();
    addContent();
    addSettingsPanel();
    addDoneButton();
    addFinishEffect();
    // Runs after the panel, the Done button and the finish effect exist, so an activity may use
    // them from here on.
    begin();
    bottom_Filler = shell::addBottomFiller(*this);
    return true;
}

void ActivityFrame::addTouchListener() {
    auto listener = std::make_unique<TouchAllAtOnceListener>();
    listener->onTouchesBegan = [this](const std::vector<Touch>& t) {
        // firstTouchInLayer() takes the front of the list, which must not be empty. Further
        // fingers in the same event are ignored.
        if (t.empty()) return;
        const Vec2 point = firstTouchInLayer(t);
        // A tap taken by the Done button never reaches touchBegan(), but the moves and the end
        // that follow are still passed on.
        if (!handleDoneTap(point)) touchBegan(point);
    };
    listener->onTouchesMoved = [this](const std::vector<Touch>& t) {
        if (!t.empty()) touchMoved(firstTouchInLayer(t));
    };
    listener->onTouchesEnded = [this](const std::vector<Touch>& t) {
        if (!t.empty()) touchEnded(firstTouchInLayer(t));
    };
    Director::get().dispatcher().addListener(std::move(listener), this);
    // The previous scene may have switched touches off on its Done press.
    shell::setTouchDispatch(true);
}

void ActivityFrame::addSettingsPanel() {
    settings_Panel = addChild(SettingPanel::create(), kPanelZ);
    settings_Panel->setName("settings_Panel");
    settings_Panel->setPosition(designPoint(kPanelPosition.x, kPanelPosition.y));
}

void ActivityFrame::addDoneButton() {
    done_Button = addChild(Sprite::create("Done_btn.png"));
    done_Button->setName("done_Button");
    done_Button->setScale(designScale());
    done_Button->setPosition(designPoint(row_.donePosition.x, row_.donePosition.y));
    done_Button->setGlobalZOrder(kDoneGlobalZ);
    // A button hidden here is brought up by showDone().
    done_Button->setVisible(!row_.doneHidden);
}

void ActivityFrame::addFinishEffect() {
    clean_Burst = addChild(ParticleSystem::create("full_clean.plist"), kFinishEffectZ);
    clean_Burst->setName("clean_Burst");
    clean_Burst->setPosition(designPoint(kEffectPosition.x, kEffectPosition.y));
    clean_Burst->setScale(designScale());
    // Keeps the effect still until showDone() restarts it.
    clean_Burst->stop();
}

ParticleSystem* ActivityFrame::addSparkle(const std::string& name) {
    ParticleSystem* sparkle = addChild(ParticleSystem::create("New_Event_Complete.plist"));
    sparkle->setName(name);
    sparkle->setPosition(designPoint(kEffectPosition.x, kEffectPosition.y));
    sparkle->setScale(designScale());
    sparkle->stop();
    return sparkle;
}

// Only sets the flag: the frame's own touch listener doesn't test it. The lock isn't counted, so
// with two keys running, for 1 s and 3 s, the first timer to fire releases it.
void ActivityFrame::lockTouch(double seconds, const std::string& key) {
    touch_Lock = true;
    scheduleOnce([this] { touch_Lock = false; }, seconds, key);
}

ActionPtr ActivityFrame::doneAnimation() { return shell::pressBounce(); }

bool ActivityFrame::handleDoneTap(Vec2 point) {
    // A row that unlocks no level (0) returns false even for a hit, which leaves the tap to the
    // activity's touchBegan().
    if (!done_Button || !done_Button->isVisible() || row_.unlocksLevel == 0) return false;
    if (!done_Button->boundingBox().containsPoint(point)) return false;
    // Stored before the delay starts, so the level stays unlocked even if the game is closed
    // during the animation.
    NativeBridge::SetUserDefaultBool(keys::levelLock(row_.unlocksLevel), true);
    // Keeps further taps from scheduling the change again during the delay. Dispatch then stays
    // off until it is switched on again, as addTouchListener() does.
    if (row_.touchOffOnDone) shell::setTouchDispatch(false);
    shell::playEffect(row_.tapSound);
    done_Button->runAction(doneAnimation());
    scheduleOnce([this] { next_View(); }, row_.completionDelay, row_.completionKey);
    return true;
}

void ActivityFrame::next_View() {
    // Counted before the change, so the next scene finds the new number.
    LevelRateCount += 1;
    Director::get().replaceScene("Level_Screen", &Level_Screen::createScene);
}

void ActivityFrame::rendum_Sound() {
    // At most one voice starts in 5 seconds; calls in between are dropped, not queued.
    if (voice_Lock) return;
    voice_Lock = true;
    scheduleOnce([this] { sound_true(); }, kVoiceLockSeconds, "sound_true");
    char file[32];
    // The remainder is 0 to 10, so files run from 1 to 11: a random 25 gives 25 % 11 + 1 = 4.
    std::snprintf(file, sizeof file, "appritation_%u.mp3", engine::random::next32() % kVoiceCount + 1);
    shell::playEffect(file);
}

void ActivityFrame::sound_true() { voice_Lock = false; }

void ActivityFrame::showDone() {
    // Must come before the sound below, since it stops every effect and would cut that one off
    // too.
    stopEffects();
    shell::playEffect("particle 2.mp3");
    clean_Burst->restart();
    done_Button->setVisible(true);
}

void ActivityFrame::playLoop(const std::string& file) {
    // The id is kept because a loop doesn't end by itself; stopEffects() and onExit() use up the
    // list.
    loop_Sounds.push_back(Director::get().audio().playEffect(file, true, 1.0f, 0.0f, 1.0f));
}

void ActivityFrame::stopEffects() {
    Director::get().audio().stopAllEffects();
    // The loops have just been stopped with the rest, so onExit() must not stop their ids again.
    loop_Sounds.clear();
}

void ActivityFrame::onExit() {
    // Looped sounds (a shower, a dryer) must not follow the player into the next scene.
    for (unsigned id : loop_Sounds) Director::get().audio().stopEffect(id);
    loop_Sounds.clear();
    GameLayer::onExit();
}

void ActivityFrame::redrawUnsqueezed(const std::function<void()>& draw) {
    Scene* scene = Director::get().runningScene();
    // A squeezed scene would draw its nodes flattened into the texture. The scale is put back
    // straight after drawing, within the same call, so no frame shows the full height.
    if (scene) scene->setScaleY(1.0f);
    draw();
    float adScale = NativeBridge::GetUserDefaultFloat(keys::kAdScale);
    if (scene && adScale < 1.0f) scene->setScaleY(adScale);
}

void ActivityFrame::redrawTexture(RenderTexture& texture, std::initializer_list<Node*> sources) {
    redrawUnsqueezed([&] {
        // Starts from full transparency so that nothing of the last drawing remains. The sources
        // are then drawn in list order, and null ones are skipped.
        texture.clear({0, 0, 0, 0});
        texture.begin();
        for (Node* source : sources)
            if (source) texture.draw(*source);
        texture.end();
    });
}

void ActivityFrame::describeState(StateList& out) const {
    scene_State.describe(out);
    // The panel doesn't exist before init() has added it.
    if (settings_Panel) settings_Panel->describeState(out, "settings_Panel.");
}

Vec2 ActivityFrame::firstTouchInLayer(const std::vector<Touch>& touches) const {
    return convertToNodeSpace(touches.front().location);
}
