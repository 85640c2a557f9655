#include "scenes/ActivityFrame.h"

#include <cstdio>
#include <memory>

#include "app/Globals.h"
#include "bridge/NativeBridge.h"
#include "event/EventDispatcher.h"
#include "platform/Random.h"
#include "render/RenderTexture.h"
#include "scene/Director.h"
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

// A row for a level outside the table: nothing to unlock, no Done press.
constexpr ActivityFrameParams kNoFrame{0, "", {585, 1075}, true, 0, false, "", 0.0, ""};

const ActivityFrameParams& paramsOrInert(int level) {
    const ActivityFrameParams* row = activityFrameParams(level);
    return row ? *row : kNoFrame;
}

}  // namespace

ActivityFrame::ActivityFrame(int level) : params_(paramsOrInert(level)) {}

ActivityFrame::~ActivityFrame() = default;

void ActivityFrame::addTouchListener() {
    auto listener = std::make_unique<TouchAllAtOnceListener>();
    listener->onTouchesBegan = [this](const std::vector<Touch>& t) {
        if (!t.empty()) touchBegan(firstTouchInLayer(t));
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
    done_Button->setPosition(designPoint(params_.donePosition.x, params_.donePosition.y));
    done_Button->setGlobalZOrder(kDoneGlobalZ);
    done_Button->setVisible(!params_.doneHidden);
}

void ActivityFrame::addFinishEffect() {
    clean_Burst = addChild(ParticleSystem::create("full_clean.plist"), kFinishEffectZ);
    clean_Burst->setName("clean_Burst");
    clean_Burst->setPosition(designPoint(kEffectPosition.x, kEffectPosition.y));
    clean_Burst->setScale(designScale());
    clean_Burst->stop();
}

void ActivityFrame::addBottomFiller() {
    bottom_Filler = shell::addBottomFiller(*this);
}

ParticleSystem* ActivityFrame::addSparkle(const std::string& name) {
    ParticleSystem* sparkle = addChild(ParticleSystem::create("New_Event_Complete.plist"));
    sparkle->setName(name);
    sparkle->setPosition(designPoint(kEffectPosition.x, kEffectPosition.y));
    sparkle->setScale(designScale());
    sparkle->stop();
    return sparkle;
}

void ActivityFrame::lockTouch(double seconds, const std::string& key) {
    touch_Lock = true;
    scheduleOnce([this] { touch_Lock = false; }, seconds, key);
}

bool ActivityFrame::handleDoneTap(Vec2 point) {
    if (!done_Button || !done_Button->isVisible() || params_.unlocksLevel == 0) return false;
    if (!done_Button->boundingBox().containsPoint(point)) return false;
    char key[32];
    std::snprintf(key, sizeof key, "Level_Lock_%d", params_.unlocksLevel);
    NativeBridge::SetUserDefaultBool(key, true);
    if (params_.touchOffOnDone) shell::setTouchDispatch(false);
    shell::playEffect(params_.tapSound);
    done_Button->runAction(shell::pressBounce());
    scheduleOnce([this] { next_View(); }, params_.completionDelay, params_.completionKey);
    return true;
}

void ActivityFrame::next_View() {
    LevelRateCount += 1;
    Director::get().replaceScene(Level_Screen::createScene());
}

void ActivityFrame::rendum_Sound() {
    if (voice_Lock) return;
    voice_Lock = true;
    scheduleOnce([this] { sound_true(); }, kVoiceLockSeconds, "sound_true");
    char file[32];
    std::snprintf(file, sizeof file, "appritation_%u.mp3", engine::random::next32() % kVoiceCount + 1);
    shell::playEffect(file);
}

void ActivityFrame::sound_true() { voice_Lock = false; }

void ActivityFrame::redrawUnsqueezed(const std::function<void()>& draw) {
    Scene* scene = Director::get().runningScene();
    if (scene) scene->setScaleY(1.0f);
    draw();
    float adScale = NativeBridge::GetUserDefaultFloat("AdScale");
    if (scene && adScale < 1.0f) scene->setScaleY(adScale);
}

void ActivityFrame::redrawTexture(RenderTexture& texture, std::initializer_list<Node*> sources) {
    redrawUnsqueezed([&] {
        texture.clear({0, 0, 0, 0});
        texture.begin();
        for (Node* source : sources)
            if (source) texture.draw(*source);
        texture.end();
    });
}

void ActivityFrame::describeState(StateList& out) const {
    out.emplace_back("touch_Lock", touch_Lock);
    out.emplace_back("voice_Lock", voice_Lock);
    if (settings_Panel) settings_Panel->describeState(out);
}

Vec2 ActivityFrame::firstTouchInLayer(const std::vector<Touch>& touches) const {
    return convertToNodeSpace(touches.front().location);
}
