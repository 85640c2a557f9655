#pragma once
// Level 1, the face spa: seventeen fixed steps of towel, masks, showers, drying, plucking, dark-circle
// removal, dryer and spray, each with its tool sliding into the panel and a hint hand showing the move.
#include <memory>
#include <string>

#include "activities/face_spa/SpaPositions.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/kit/NodeArray.h"
#include "activities/kit/PanelTools.h"
#include "core/Math.h"
#include "scene/Scene.h"

namespace engine {
class Sprite;
class ParticleSystem;
class RenderTexture;
class LayerColor;
class Layer;
}  // namespace engine

// Panel tools are numbered 1..12 (5 and 6 are not used).
class Spa_View : public kit::PanelTools<spa::ToolKind, 12, spa::kPoints> {
public:
    static constexpr int kTools = 12;
    static constexpr int kPoints = spa::kPoints;
    static constexpr int kThumbs = 9;

    explicit Spa_View(const ActivityRow& row);
    ~Spa_View() override;
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row);
    // Problems of the face spa's tables against the asset set.
    static TableProblems validate(const AssetCheck& hasAsset);

    // Starts the hint hand for the current hint mode.
    void Hand_Animation() override;
    // Starts the endless blinking of the eyes.
    void Eye_Blink_Fanction();
    // Opens the towel picker.
    void Layer_Create();
    // Closes the towel picker.
    void Layer_Close();
    // Draws the current face into the paint texture at full size.
    void resetTexture();
    // The completion operation: back to the level screen.
    void Next_View();

    int cleanCount() const { return clean_Count; }

protected:
    void addContent() override;
    void begin() override;
    engine::ActionPtr doneAnimation() override;
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;

private:
    // --- set-up (Spa_View.cpp) ---
    void addLayout();
    void addTools();
    void addPointsAndShower();

    // --- step machine (SpaSteps.cpp) ---
    void runOwnEntry(const kit::EntryOp& op) override;
    void newMask(const char* image);
    void shutEyes();
    bool pickerOpen() const;
    void tapThumbs(engine::Vec2 point);
    void chooseTowel(int n);

    // --- tools (SpaTools.cpp) ---
    void takeTool(int k);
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
    void setDetailsVisible(int k, bool on);

    // --- shower (SpaShower.cpp) ---
    void showerTapTest(engine::Vec2 point);
    void startShower();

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
    // Panel details by tool number: item 2 has three, items 4, 7 and 10 one each.
    kit::NodeArray<engine::Sprite, kTools> tool_Details;
    kit::NodeArray<engine::Sprite, 2, 1> mask_Details;  // item 2's other two details
    kit::NodeArray<engine::Sprite, kPoints> check_Marks;
    engine::Sprite* plucked_Hair = nullptr;
    engine::ParticleSystem* steam_Effect = nullptr;
    engine::LayerColor* towel_Dim = nullptr;
    engine::Layer* towel_Layer = nullptr;
    kit::NodeArray<engine::Sprite, kThumbs> towel_Thumbs;

    int brow_Count = 0;
    bool picker_Open = false;
};
