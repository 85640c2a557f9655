#pragma once
// Levels 3 and 5, henna on the hand and on the leg: pick one of eight designs from a strip, paint it on with
// the cone, rub the lemon until the black henna turns red, watch the shower wash it, wipe the drops, Done.
// One scene serves both; a variant row says which body it decorates.
#include <memory>
#include <vector>

#include "activities/henna/HennaTables.h"
#include "activities/kit/CheckMarks.h"
#include "activities/kit/NodeArray.h"
#include "activities/kit/StrokePainter.h"
#include "activities/kit/WaterDrops.h"
#include "core/Math.h"
#include "render/RenderTypes.h"
#include "scenes/ActivityFrame.h"

namespace engine {
class Sprite;
class ParticleSystem;
class RenderTexture;
class ScrollView;
}  // namespace engine

class Henna_View : public ActivityFrame {
public:
    Henna_View(const ActivityRow& row, const henna::Variant& variant);
    ~Henna_View() override;
    // Problems of a variant's tables against the asset set.
    static TableProblems validateVariant(const henna::Variant& variant, const AssetCheck& hasAsset);

    // Opens the design chooser, or closes it when open.
    void Change_Tool();
    // Clears the touch lock.
    void touch_True();
    // Clears the rubbing-sound lock.
    void rub_Sound();
    // Draws the bare skin into the paint texture at full size, over the design.
    void resetTexture();

    const henna::Variant& variant() const { return variant_; }
    engine::RenderTexture* paintTexture() const { return paint_Texture; }
    int activeTool() const { return active_Tool; }

protected:
    void addContent() override;
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;

private:
    void addBody();
    void addTools();
    void addChooser();
    void addPoints();

    bool tapsChooser(engine::Vec2 point) const;
    void chooseDesign(int k);
    void releaseTool();
    void unlockLater();
    void rubbing();
    void paintMove(engine::Vec2 point);
    void paintingDone();
    void lemonMove(engine::Vec2 point);
    void startWash();
    void wipeMove(engine::Vec2 point);
    void wipingDone();
    void celebrateAt(engine::Vec2 where);

    const henna::Variant& variant_;

    engine::Sprite* background = nullptr;
    engine::Sprite* body_Shadow = nullptr;
    engine::Sprite* body_Sprite = nullptr;
    engine::Sprite* lemon_Mask = nullptr;
    engine::Sprite* black_Layer = nullptr;
    engine::Sprite* red_Layer = nullptr;
    engine::Sprite* shower_Sprite = nullptr;
    engine::Sprite* tool_Panel = nullptr;
    kit::NodeArray<engine::Sprite, 3> panel_Tools;
    kit::NodeArray<engine::Sprite, 3> use_Tools;
    kit::NodeArray<engine::Sprite, 2, 0> lemon_Pieces;
    engine::ScrollView* design_Scroll = nullptr;
    kit::NodeArray<engine::Sprite, henna::kDesigns> design_Thumbs;
    engine::Sprite* close_Button = nullptr;
    engine::ParticleSystem* star_Burst = nullptr;
    engine::RenderTexture* paint_Texture = nullptr;
    engine::Sprite* brush_Template = nullptr;
    engine::Sprite* brush_Box = nullptr;
    engine::Sprite* lemon_Box = nullptr;
    std::vector<engine::Sprite*> check_Marks;  // 0..N-1
    std::vector<engine::Sprite*> water_Drops;
    engine::BlendFunc erase_Blend{};

    int active_Tool = 0;
    int paint_Count = 0;
    int wipe_Count = 0;
    bool rub_Lock = false;
    bool design_Open = false;
    engine::Vec2 last_Point;
    engine::Vec2 touch_Point;

    kit::StrokePainter painter;
    kit::CheckMarks coverage;
    kit::WaterDrops drops;
};

// Level 3: henna on the bride's hand.
class Hand_Mehandi final : public Henna_View {
public:
    explicit Hand_Mehandi(const ActivityRow& row) : Henna_View(row, henna::kHand) {}
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row);
    static TableProblems validate(const AssetCheck& hasAsset) { return validateVariant(henna::kHand, hasAsset); }
};

// Level 5: henna on the bride's leg.
class Leg_Mehandi final : public Henna_View {
public:
    explicit Leg_Mehandi(const ActivityRow& row) : Henna_View(row, henna::kLeg) {}
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row);
    static TableProblems validate(const AssetCheck& hasAsset) { return validateVariant(henna::kLeg, hasAsset); }
};
