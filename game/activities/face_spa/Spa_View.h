#pragma once
// Level 1, the face spa: seventeen fixed steps of towel, masks, showers, drying, plucking, dark-circle
// removal, dryer and spray, each with its tool sliding into the panel and a hint hand showing the move.
#include <memory>
#include <string>

#include "activities/face_spa/SpaPositions.h"
#include "activities/kit/CheckMarks.h"
#include "activities/kit/NodeArray.h"
#include "activities/kit/Steps.h"
#include "activities/kit/StrokePainter.h"
#include "activities/kit/WaterDrops.h"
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
struct ToolRow;
}  // namespace spa

class Spa_View : public ActivityFrame {
public:
    static constexpr int kLevel = 1;
    static constexpr int kTools = 12;  // panel tools are numbered 1..12 (5 and 6 are not used)
    static constexpr int kPoints = spa::kPoints;
    static constexpr int kThumbs = 9;

    Spa_View();
    ~Spa_View() override;
    static std::unique_ptr<engine::Scene> createScene();
    // Problems of the face spa's tables against the asset set.
    static TableProblems validate(const AssetCheck& hasAsset);
    const char* className() const override { return "Spa_View"; }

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

protected:
    void addContent() override;
    void begin() override;
    engine::ActionPtr doneAnimation() override;
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    kit::Gesture activityPlay() const override;

private:
    // --- set-up (Spa_View.cpp) ---
    void addLayout();
    void addTools();
    void addPointsAndShower();

    // --- step machine (SpaSteps.cpp) ---
    void runOwnEntry(const kit::EntryOp& op);
    void newMask(const char* image);
    void shutEyes();
    bool pickerOpen() const;
    void tapThumbs(engine::Vec2 point);
    void chooseTowel(int n);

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
    // The tail every finished tool shares: the held tool back to the panel and the step over.
    // With `celebrate`, the effects stop and the finishing sound and sparkle play at `at`.
    void finishTool(int k, bool celebrate, engine::Vec2 at = {});
    void celebrateAt(engine::Vec2 where);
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
    kit::NodeArray<engine::Sprite, 2, 0> dirt_Layers;
    kit::NodeArray<engine::Sprite, 2, 0> eye_Shadows;
    kit::NodeArray<engine::Sprite, 2, 0> brow_Hairs;
    engine::Sprite* towel_Sprite = nullptr;
    engine::Sprite* face_Mask = nullptr;
    engine::RenderTexture* paint_Texture = nullptr;
    engine::Sprite* hint_Hand = nullptr;
    engine::Sprite* tool_Panel = nullptr;
    // By tool number k; unused numbers stay null.
    kit::NodeArray<engine::Sprite, kTools> panel_Tools;
    kit::NodeArray<engine::Sprite, kTools> use_Tools;
    // Panel details by tool number: item 2 has three, items 4, 7 and 10 one each.
    kit::NodeArray<engine::Sprite, kTools> tool_Details;
    kit::NodeArray<engine::Sprite, 2, 1> mask_Details;  // item 2's other two details
    engine::Sprite* brush_Template = nullptr;
    engine::BlendFunc erase_Blend{};
    engine::Sprite* brush_Box = nullptr;
    kit::NodeArray<engine::Sprite, kPoints> check_Marks;
    kit::NodeArray<engine::Sprite, kPoints> water_Drops;
    engine::Sprite* shower_Head = nullptr;
    engine::Sprite* shower_Water = nullptr;
    engine::Sprite* shower_Switch = nullptr;
    engine::Sprite* plucked_Hair = nullptr;
    engine::ParticleSystem* steam_Effect = nullptr;
    engine::ParticleSystem* star_Burst = nullptr;
    engine::LayerColor* towel_Dim = nullptr;
    engine::Layer* towel_Layer = nullptr;
    kit::NodeArray<engine::Sprite, kThumbs> towel_Thumbs;

    int spa_Step = 0;
    int hint_Mode = 0;
    int active_Tool = 0;
    int clean_Count = 0;
    int brow_Count = 0;
    bool rub_Lock = false;
    bool picker_Open = false;
    engine::Vec2 last_Point;
    engine::Vec2 touch_Point;

    kit::StepRunner steps;
    kit::StrokePainter painter;
    kit::CheckMarks coverage;
    kit::WaterDrops drops;
};
