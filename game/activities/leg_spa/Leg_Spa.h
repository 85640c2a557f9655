#pragma once
// Level 4, the leg spa: soap, shower, towel, tweezers, wax painted on, strips pressed on and ripped off,
// cream squeezed on the red patches and rubbed in, and a last shower. Ten fixed steps, each with its
// tool sliding into the panel and a hint hand showing the move.
#include <memory>
#include <string>

#include "activities/kit/NodeArray.h"
#include "activities/kit/PanelTools.h"
#include "activities/leg_spa/LegPositions.h"
#include "activities/leg_spa/LegTables.h"
#include "core/Math.h"
#include "scene/Scene.h"

namespace engine {
class Sprite;
class ParticleSystem;
class RenderTexture;
}  // namespace engine

class Leg_Spa : public kit::PanelTools<leg::ToolKind, leg::kTools, leg::kFoamMarks> {
public:
    static constexpr int kTools = 6;
    static constexpr int kMarks = leg::kFoamMarks;

    explicit Leg_Spa(const ActivityRow& row);
    ~Leg_Spa() override;
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row);
    // Problems of the leg spa's tables against the asset set.
    static TableProblems validate(const AssetCheck& hasAsset);

    // Starts the hint hand for the current hint mode and frees the tools half a second later.
    void Hand_Animation() override;
    // After the tube: both patches creamed ends the step, otherwise the tube is shown again.
    void Drop_Chack();
    // Draws the bare leg and its hair into the paint texture at full size.
    void resetTexture();

    int stripCount() const { return strip_Count; }

protected:
    void addContent() override;
    void begin() override;
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;

private:
    // --- set-up (Leg_Spa.cpp) ---
    void addLeg();
    void addTools();
    void addMarksAndShower();

    // --- step machine, hint and taps (LegSteps.cpp) ---
    void runOwnEntry(const kit::EntryOp& op) override;
    // Ends the current step; the next entry follows after the row's delay.
    void endStep();
    void takeTool(int k);
    bool selectCream(engine::Vec2 point);
    void ripStrips(engine::Vec2 point);

    // --- tools under the finger (LegTools.cpp) ---
    void rubSound(bool soap);
    void finishTool(engine::Vec2 sparkleAt);
    void moveSoap(const leg::ToolRow& tool, engine::Vec2 touch);
    void moveTowel(const leg::ToolRow& tool, engine::Vec2 touch);
    void moveTweezers(const leg::ToolRow& tool, engine::Vec2 touch);
    void moveWax(const leg::ToolRow& tool, engine::Vec2 touch);
    void moveStrip(engine::Vec2 touch);
    void moveTube(engine::Vec2 touch);
    void squeezeTube(int patch, engine::Vec2 target);
    void rubCream(int patch, engine::Vec2 touch);
    void releaseTool(int k);

    // --- shower (LegShower.cpp) ---
    void startShower();

    engine::Sprite* leg_Sprite = nullptr;
    kit::NodeArray<engine::Sprite, leg::kPatches> leg_Hair;
    kit::NodeArray<engine::Sprite, leg::kPatches> wax_Masks;
    kit::NodeArray<engine::Sprite, leg::kPatches> wax_Strips;
    kit::NodeArray<engine::Sprite, leg::kLongHairs> long_Hairs;
    kit::NodeArray<engine::Sprite, leg::kSides> dirt_Layers;
    kit::NodeArray<engine::Sprite, leg::kSides> pain_Marks;
    kit::NodeArray<engine::Sprite, leg::kSides> cream_Drops;
    kit::NodeArray<engine::Sprite, leg::kSides> cream_Spots;
    // On the soap dish: the bubbles, the soap (it leaves while the soap is held) and the resting brush.
    kit::NodeArray<engine::Sprite, 3, 0> soap_Overlays;
    engine::Sprite* wax_Pot_Overlay = nullptr;
    engine::Sprite* tube_Drip = nullptr;
    kit::NodeArray<engine::Sprite, kMarks> foam_Marks;

    int strip_Count = 0;
    bool cream_Ready = false;
};
