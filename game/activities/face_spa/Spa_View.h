#pragma once
// Level 1, the face spa: seventeen fixed steps of towel, masks, showers, drying, plucking, dark-circle
// removal, dryer and spray, each with its tool sliding into the panel and a hint hand showing the move.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "render/RenderTypes.h"
#include "scene/Scene.h"
#include "scenes/ActivityFrame.h"

namespace engine {
class Sprite;
class ParticleSystem;
class RenderTexture;
class LayerColor;
class Layer;
}  // namespace engine

namespace spa {
struct StepRow;
struct ToolRow;
}  // namespace spa

class Spa_View : public ActivityFrame {
public:
    static constexpr int kLevel = 1;
    static constexpr int kTools = 12;  // panel tools are numbered 1..12 (5 and 6 are not used)
    static constexpr int kPoints = 20;
    static constexpr int kThumbs = 9;
    static constexpr int kSteps = 17;

    // What the hint hand shows.
    enum HintMode { kHintNone = 0, kHintTap, kHintRub, kHintShower, kHintBrow, kHintShadow };

    Spa_View();
    ~Spa_View() override;
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Spa_View"; }
    bool init();

    // Enters the current step: slides its tool in, queues its voice and hint.
    void Item_Action();
    // Starts the hint hand for the current hint mode.
    void Hand_Animation();
    // Starts the endless blinking of the eyes.
    void Eye_Blink_Fanction();
    // Opens the towel picker.
    void Layer_Create();
    // Closes the towel picker.
    void Layer_Close();
    // Draws the current face into the paint texture at full size.
    void resetTexture();
    // The squash of a tapped panel tool or towel thumbnail.
    void jellyEffect(engine::Node* node);
    // Clears the touch lock.
    void Touch_True();
    // Clears the rubbing-sound lock.
    void Sound_True();
    // The completion operation: back to the level screen.
    void Next_View();
    // One falling water drop (repeating timer body).
    void Drop_Animation();

    int step() const { return spa_Step; }
    int hintMode() const { return hint_Mode; }
    int activeTool() const { return active_Tool; }
    int cleanCount() const { return clean_Count; }
    engine::RenderTexture* paintTexture() const { return paint_Texture; }
    engine::Sprite* panelTool(int k) const { return panel_Tools[k]; }
    void describeState(engine::StateList& out) const override;
    void onExit() override;

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;

private:
    // --- set-up (Spa_View.cpp) ---
    void addLayout();
    void addTools();
    void addPointsAndShower();

    // --- step machine (SpaSteps.cpp) ---
    const spa::StepRow& currentStep() const;
    void runEntry(const spa::StepRow& row, bool toolsOnly = false);
    // Ends the current step: the step grows by one and the next entry follows after the row's delay.
    void finishStep();
    void slideIn(int k);
    void slideOut(int k);
    void newMask(const char* image);
    void showFinale();
    void parkHint();
    void shutEyes();
    bool pickerOpen() const;
    void tapThumbs(engine::Vec2 point);
    void chooseTowel(int n);
    void pressDone();

    // --- tools (SpaTools.cpp) ---
    void takeTool(int k);
    void placeBrush(const spa::ToolRow& tool, engine::Vec2 touch);
    void paintStroke(engine::Vec2 offset);
    void moveMask(const spa::ToolRow& tool, engine::Vec2 touch);
    void moveDrying(const spa::ToolRow& tool, engine::Vec2 touch);
    void moveTweezers(const spa::ToolRow& tool, engine::Vec2 touch);
    void moveRemover(const spa::ToolRow& tool, engine::Vec2 touch);
    void moveBlower(const spa::ToolRow& tool, engine::Vec2 touch);
    void releaseTool(int k);
    void celebrateAt(engine::Vec2 where);
    // Looped sounds are tracked so that leaving the scene can end them.
    void playLoop(const std::string& file);
    void stopEffects();
    void setDetailsVisible(int k, bool on);

    // --- shower (SpaShower.cpp) ---
    void showerTapTest(engine::Vec2 point);
    void startShower();

    engine::Sprite* background = nullptr;
    engine::Sprite* hair_Back = nullptr;
    engine::Sprite* hair_Front = nullptr;
    engine::Sprite* eye_Whites = nullptr;
    engine::Sprite* eye_Balls = nullptr;
    engine::Sprite* char_Sprite = nullptr;
    engine::Sprite* closed_Eyes = nullptr;
    std::array<engine::Sprite*, 2> dirt_Layers{};
    std::array<engine::Sprite*, 2> eye_Shadows{};
    std::array<engine::Sprite*, 2> brow_Hairs{};
    engine::Sprite* towel_Sprite = nullptr;
    engine::Sprite* face_Mask = nullptr;
    engine::RenderTexture* paint_Texture = nullptr;
    engine::Sprite* hint_Hand = nullptr;
    engine::Sprite* tool_Panel = nullptr;
    // Indexed by tool number k; unused numbers stay null.
    std::array<engine::Sprite*, kTools + 1> panel_Tools{};
    std::array<engine::Sprite*, kTools + 1> use_Tools{};
    std::array<engine::Vec2, kTools + 1> item_Targets{};
    // Panel details by tool number: item 2 has three, items 4, 7 and 10 one each.
    std::array<std::array<engine::Sprite*, 3>, kTools + 1> tool_Details{};
    engine::Sprite* brush_Template = nullptr;
    engine::BlendFunc erase_Blend{};
    engine::Sprite* brush_Box = nullptr;
    // Indexed 1..20 as the check points are counted.
    std::array<engine::Sprite*, kPoints + 1> check_Marks{};
    std::array<engine::Sprite*, kPoints + 1> water_Drops{};
    std::array<engine::Vec2, kPoints + 1> check_Points{};
    engine::Sprite* shower_Head = nullptr;
    engine::Sprite* shower_Water = nullptr;
    engine::Sprite* shower_Switch = nullptr;
    engine::Sprite* plucked_Hair = nullptr;
    engine::ParticleSystem* steam_Effect = nullptr;
    engine::ParticleSystem* star_Burst = nullptr;
    engine::LayerColor* towel_Dim = nullptr;
    engine::Layer* towel_Layer = nullptr;
    std::array<engine::Sprite*, kThumbs + 1> towel_Thumbs{};

    int spa_Step = 0;
    int entered_Step = 0;  // the last step whose entry actions ran
    int hint_Mode = kHintNone;
    int active_Tool = 0;
    int clean_Count = 0;
    int brow_Count = 0;
    bool rub_Lock = false;
    bool picker_Open = false;
    std::vector<unsigned> loop_Sounds;
    engine::Vec2 last_Point;
    engine::Vec2 touch_Point;
};
