#pragma once
// The frame every activity scene is built on: touch listener, settings panel, Done button and
// completion, finish effect, bottom filler, touch lock, appreciation voice, looped sounds and
// full-size texture redraws.
//
// An activity derives from ActivityFrame(row), made by its row's factory, and fills in addContent() (its own nodes)
// and, when it has timers to start, begin(); the frame's init() runs them in a fixed order. A tap on the visible Done
// button is the frame's; every other tap reaches the activity's touch handlers.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "action/Action.h"
#include "scenes/Gesture.h"
#include "core/Math.h"
#include "event/Touch.h"
#include "scene/Scene.h"
#include "scenes/ActivityRows.h"
#include "scenes/SceneState.h"

namespace engine {
class Sprite;
class ParticleSystem;
class RenderTexture;
}  // namespace engine
class SettingPanel;

class ActivityFrame : public engine::GameLayer {
public:
    explicit ActivityFrame(const ActivityRow& row);
    ~ActivityFrame() override;

    // The activity's class and level are its row's.
    const char* className() const final { return row_.className; }
    int level() const { return row_.level; }

    // The frame's set-up around the activity's own: touch listener, addContent(), settings panel,
    // Done button, finish effect, begin(), bottom filler. Always true.
    bool init();

    // The completion operation: counts the finished activity and returns to the level screen.
    void next_View();
    // Plays one random appreciation voice, at most one in any 5 s.
    void rendum_Sound();
    // Clears the voice lock.
    void sound_true();
    // The task is finished: effects stop, the finish effect plays with its sound, the Done button shows.
    void showDone();

    const ActivityRow& frameRow() const { return row_; }
    SettingPanel* settingsPanel() const { return settings_Panel; }
    engine::Sprite* doneButton() const { return done_Button; }
    engine::ParticleSystem* finishEffect() const { return clean_Burst; }
    bool touchLocked() const { return touch_Lock; }

    // What a player who knows the rules touches next to finish the level from here (ActivityPlay.cpp):
    // the frame's own ways out first (Done, the settings panel), then the activity's.
    kit::Gesture nextPlay() const;
    // True once an activity without a Done is finished: it is left through the panel's level button.
    virtual bool leavesByPanel() const { return false; }

    // The rows of scene_State, then the settings panel's under "settings_Panel.".
    void describeState(engine::StateList& out) const final;
    void onExit() override;

protected:
    // The activity's own nodes, created between the touch listener and the frame's parts.
    virtual void addContent() = 0;
    // Runs once the frame's parts exist: first timers, idle animations.
    virtual void begin() {}
    // What the Done button does when pressed (before the completion timer); a bounce unless the activity
    // has its own.
    virtual engine::ActionPtr doneAnimation();

    // The activity's next gesture towards its finish, while no Done shows and the panel is shut.
    virtual kit::Gesture activityPlay() const { return kit::waitFor(0.5); }
    // True while touches still work on under the touch lock (a tool that follows any finger).
    virtual bool playsWhileLocked() const { return false; }
    // The activity's touch handlers; each gets the first touch already in the layer's space.
    virtual void touchBegan(engine::Vec2 point) { (void)point; }
    virtual void touchMoved(engine::Vec2 point) { (void)point; }
    virtual void touchEnded(engine::Vec2 point) { (void)point; }

    // The landing sparkle several activities share ("New_Event_Complete.plist"), stopped.
    engine::ParticleSystem* addSparkle(const std::string& name = "sparkle");

    // Sets the touch lock and clears it after `seconds` under the timer key `key`.
    void lockTouch(double seconds, const std::string& key);
    void unlockTouch() { touch_Lock = false; }

    // Plays a looped effect that leaving the scene ends.
    void playLoop(const std::string& file);
    // Stops every sound effect, the looped ones included.
    void stopEffects();

    // Redraws into a render texture at full size while the scene is squeezed for a banner:
    // the scene is unsqueezed around `draw`, then squeezed back to the stored "AdScale".
    void redrawUnsqueezed(const std::function<void()>& draw);
    // The body of `resetTexture`: clears the texture to transparent and draws the source nodes into
    // it at full size, whatever the banner squeeze.
    void redrawTexture(engine::RenderTexture& texture, std::initializer_list<engine::Node*> sources);

    // The activity's plain members, listed once in its constructor; the frame's come first.
    SceneState scene_State;

    SettingPanel* settings_Panel = nullptr;
    engine::Sprite* done_Button = nullptr;
    engine::ParticleSystem* clean_Burst = nullptr;
    engine::Sprite* bottom_Filler = nullptr;
    bool touch_Lock = false;
    bool voice_Lock = false;

private:
    void addTouchListener();
    void addSettingsPanel();
    void addDoneButton();
    void addFinishEffect();
    // A tap on the visible Done button: unlocks the next level and schedules the completion.
    bool handleDoneTap(engine::Vec2 point);
    engine::Vec2 firstTouchInLayer(const std::vector<engine::Touch>& touches) const;

    const ActivityRow row_;
    std::vector<unsigned> loop_Sounds;
};
