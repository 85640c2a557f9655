#pragma once
// The frame every activity scene is built on: touch listener, settings panel, Done button and
// completion, finish effect, bottom filler, touch lock, appreciation voice and full-size texture redraws.
//
// An activity derives from ActivityFrame(level); its init() calls addTouchListener() first and
// addBottomFiller() last, with addSettingsPanel(), addDoneButton() and addFinishEffect() among its own
// content. Its began handler offers taps to handleDoneTap(); its resetTexture() calls redrawTexture().
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Math.h"
#include "event/Touch.h"
#include "scene/Scene.h"

namespace engine {
class Sprite;
class ParticleSystem;
class RenderTexture;
}  // namespace engine
class SettingPanel;

// The frame's numbers for one activity (one row per level).
struct ActivityFrameParams {
    int level;
    const char* className;
    engine::Vec2 donePosition;
    bool doneHidden;
    int unlocksLevel;       // the level a Done press unlocks; 0 when the activity has no Done press
    bool touchOffOnDone;    // global touch dispatching goes off on the Done press
    const char* tapSound;   // played on the Done press
    double completionDelay; // seconds from the Done press to the level screen
    const char* completionKey;
};

// The row of `level` (1..8); null for any other level.
const ActivityFrameParams* activityFrameParams(int level);

class ActivityFrame : public engine::GameLayer {
public:
    explicit ActivityFrame(int level);
    ~ActivityFrame() override;

    // The completion operation: counts the finished activity and returns to the level screen.
    void next_View();
    // Plays one random appreciation voice, at most one in any 5 s.
    void rendum_Sound();
    // Clears the voice lock.
    void sound_true();

    const ActivityFrameParams& frameParams() const { return params_; }
    SettingPanel* settingsPanel() const { return settings_Panel; }
    engine::Sprite* doneButton() const { return done_Button; }
    engine::ParticleSystem* finishEffect() const { return clean_Burst; }
    bool touchLocked() const { return touch_Lock; }

    void describeState(engine::StateList& out) const override;

protected:
    // Frame set-up steps, called from the activity's init in the order its content needs.
    void addTouchListener();
    void addSettingsPanel();
    void addDoneButton();
    void addFinishEffect();
    void addBottomFiller();
    // The landing sparkle several activities share ("New_Event_Complete.plist"), stopped.
    engine::ParticleSystem* addSparkle(const std::string& name = "sparkle");

    // The activity's touch handlers; each gets the first touch already in the layer's space.
    virtual void touchBegan(engine::Vec2 point) { (void)point; }
    virtual void touchMoved(engine::Vec2 point) { (void)point; }
    virtual void touchEnded(engine::Vec2 point) { (void)point; }

    // Sets the touch lock and clears it after `seconds` under the timer key `key`.
    void lockTouch(double seconds, const std::string& key);
    void unlockTouch() { touch_Lock = false; }

    // A tap on the visible Done button: unlocks the next level and schedules the completion.
    // Returns false when the point misses the button or the button is hidden.
    bool handleDoneTap(engine::Vec2 point);

    // Redraws into a render texture at full size while the scene is squeezed for a banner:
    // the scene is unsqueezed around `draw`, then squeezed back to the stored "AdScale".
    void redrawUnsqueezed(const std::function<void()>& draw);
    // The body of `resetTexture`: clears the texture to transparent and draws the source nodes into
    // it at full size, whatever the banner squeeze.
    void redrawTexture(engine::RenderTexture& texture, std::initializer_list<engine::Node*> sources);

    SettingPanel* settings_Panel = nullptr;
    engine::Sprite* done_Button = nullptr;
    engine::ParticleSystem* clean_Burst = nullptr;
    engine::Sprite* bottom_Filler = nullptr;
    bool touch_Lock = false;
    bool voice_Lock = false;

private:
    engine::Vec2 firstTouchInLayer(const std::vector<engine::Touch>& touches) const;

    const ActivityFrameParams& params_;
};
