#pragma once
// The layer both guided spas are built on: numbered tools that slide into a panel for their step, the held
// copy that follows the finger, the brush box a move is judged by, the burst a finished part plays, and the
// step runner, stroke painter, check marks and water drops that go with them.
//
// An activity derives from PanelTools<Kind, Tools, Marks> with its own tool kinds; the base owns the
// members every guided spa has, under the names the game gives them.
#include <algorithm>
#include <string>
#include <vector>

#include "activities/kit/CheckMarks.h"
#include "activities/kit/HintHand.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeArray.h"
#include "activities/kit/Steps.h"
#include "activities/kit/StrokePainter.h"
#include "activities/kit/ToolRow.h"
#include "activities/kit/WaterDrops.h"
#include "core/Globals.h"
#include "core/Math.h"
#include "render/RenderTypes.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/ActivityFrame.h"
#include "scenes/Shell.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace kit {

// The squash of a tapped panel tool: narrower, then shorter, then back to the design scale.
void squash(engine::Node& node);
// Scales and places the box for a move at `touch`; a tool without a box leaves it where it is.
void placeBox(engine::Sprite& box, Scale scale, float factor, engine::Vec2 at);
// The burst at `at`, from its start.
void burstAt(engine::ParticleSystem& burst, engine::Vec2 at);

// The rows every panel-tool activity lays out alike: the hint hand, the panel hanging from the top edge, the
// stamp template the painter erases with (off screen) and the box a move is judged by.
inline constexpr int kHeldToolZ = 20;
inline constexpr LayoutRow kHintHandRow{
    .name = "hint_Hand", .file = "Hand_Indigator.png", .at = kParked, .rawAt = true, .z = 2};
inline constexpr LayoutRow kToolPanelRow{.name = "tool_Panel", .file = "Spa_Panel.png", .at = {320, -90}};
inline constexpr LayoutRow kBrushTemplateRow{.name = "brush_Template",
                                             .file = "DOT.png",
                                             .at = {100, 100000},
                                             .rawAt = true,
                                             .scale = Scale::Design,
                                             .factor = 0.8f,
                                             .z = -500};
inline constexpr LayoutRow kBrushBoxRow{
    .name = "brush_Box", .file = "bubble.png", .at = kParked, .rawAt = true, .scale = Scale::Design, .z = -300};

template <class Kind, int Tools, int Marks>
class PanelTools : public ActivityFrame {
public:
    using Row = ToolRow<Kind>;

    int step() const { return spa_Step; }
    int hintMode() const { return hint_Mode; }
    int activeTool() const { return active_Tool; }
    engine::RenderTexture* paintTexture() const { return paint_Texture; }
    engine::Sprite* panelTool(int k) const { return panel_Tools[k]; }

    // Enters the current step: slides its tool in, queues its voice and hint.
    void Item_Action() { steps.enter(); }
    // Starts the hint hand for the current hint mode.
    virtual void Hand_Animation() = 0;
    // The squash of a tapped panel tool.
    void jellyEffect(engine::Node* node) { squash(*node); }
    void Touch_True() { touch_Lock = false; }
    // Clears the rubbing-sound lock (the frame's sound_true is the voice lock's).
    void Sound_True() { rub_Lock = false; }
    // One falling water drop (repeating timer body).
    void Drop_Animation() { drops.fallOne(); }

protected:
    // The dump lists the shared members first; an activity adds its own after them.
    PanelTools(const ActivityRow& row, const std::vector<StepRow>& stepRows, int marksToFinish)
        : ActivityFrame(row),
          steps(*this, stepRows, spa_Step, hint_Mode),
          coverage(clean_Count, marksToFinish),
          drops(*this) {
        scene_State.add("spa_Step", spa_Step);
        scene_State.add("hint_Mode", hint_Mode);
        scene_State.add("active_Tool", active_Tool);
        scene_State.add("clean_Count", clean_Count);
        scene_State.add("rub_Lock", rub_Lock);
        steps.onOwn = [this](const EntryOp& op) { runOwnEntry(op); };
        steps.onHint = [this] { Hand_Animation(); };
    }

    // An entry action of the activity's own (kit::own in its step table).
    virtual void runOwnEntry(const EntryOp& op) = 0;

    // The paint texture the size of the background, at the design point `middle`.
    void addPaintTexture(engine::Vec2 middle) {
        const int w = background->texture() ? background->texture()->width() : 0;
        const int h = background->texture() ? background->texture()->height() : 0;
        paint_Texture = addChild(engine::RenderTexture::create(std::max(w, 1), std::max(h, 1)));
        paint_Texture->setName("paint_Texture");
        paint_Texture->setPosition(designPoint(middle.x, middle.y));
    }
    // The hint hand, the tool panel and the stamp template, joined to the painter.
    void addPanel() {
        hint_Hand = addSprite(*this, kHintHandRow);
        tool_Panel = addSprite(*this, kToolPanelRow);
        tool_Panel->setAnchorPoint({0.5f, 0.0f});
        brush_Template = addSprite(*this, kBrushTemplateRow);
        erase_Blend = kEraseBlend;
        painter.attach(paint_Texture, brush_Template, erase_Blend);
    }

    // Panel tool k at its waiting place right of the screen, joined to the step runner, and (with a
    // `heldPattern`) its held copy, parked.
    void addTool(const Row& tool, const char* panelPattern, const char* heldPattern) {
        const int k = tool.k;
        const std::string name = indexedName("panel_Tools", k), file = numbered(panelPattern, k);
        panel_Tools[k] =
            addSprite(*this, {.name = name.c_str(), .file = file.c_str(), .at = {kToolWaitX, tool.rest.y}});
        steps.addTool(k, panel_Tools[k], tool.rest);
        if (!heldPattern) return;
        const std::string held = indexedName("use_Tools", k), heldFile = numbered(heldPattern, k);
        use_Tools[k] = addSprite(
            *this, {.name = held.c_str(), .file = heldFile.c_str(), .at = kParked, .rawAt = true, .z = kHeldToolZ});
    }
    // A panel tool is taken: its sound, touches locked, the hint hand parked, the tool squashed.
    void takeFromPanel(int k, const char* sound) {
        shell::playEffect(sound);
        touch_Lock = true;
        parkHint(*hint_Hand);
        squash(*panel_Tools[k]);
    }
    // The held copy follows the finger at the tool's offset and z; its panel tool hides.
    void hold(const Row& tool, engine::Vec2 touch) {
        use_Tools[tool.k]->setPosition(touch + tool.heldOffset);
        if (tool.heldZ) use_Tools[tool.k]->setLocalZOrder(tool.heldZ);
        panel_Tools[tool.k]->setVisible(false);
    }
    // The box under the finger for this tool.
    void placeBrush(const Row& tool, engine::Vec2 touch) {
        if (tool.boxFactor != 0) placeBox(*brush_Box, tool.boxScale, tool.boxFactor, touch + tool.boxOffset);
    }
    // The tool back in its panel: the panel tool shows, its held copy is parked.
    void returnTool(int k) {
        panel_Tools[k]->setVisible(true);
        use_Tools[k]->setPosition(kParked);
    }
    void celebrateAt(engine::Vec2 where) { burstAt(*star_Burst, where); }

    engine::Sprite* background = nullptr;
    engine::RenderTexture* paint_Texture = nullptr;
    engine::Sprite* brush_Template = nullptr;
    engine::BlendFunc erase_Blend{};
    engine::Sprite* hint_Hand = nullptr;
    engine::Sprite* tool_Panel = nullptr;
    // By tool number k; unused numbers stay null.
    NodeArray<engine::Sprite, Tools> panel_Tools;
    NodeArray<engine::Sprite, Tools> use_Tools;
    NodeArray<engine::Sprite, Marks> water_Drops;
    engine::Sprite* brush_Box = nullptr;
    engine::Sprite* shower_Head = nullptr;
    engine::Sprite* shower_Switch = nullptr;
    engine::Sprite* shower_Water = nullptr;
    engine::ParticleSystem* star_Burst = nullptr;

    int spa_Step = 0;
    int hint_Mode = 0;
    int active_Tool = 0;
    int clean_Count = 0;
    bool rub_Lock = false;
    engine::Vec2 last_Point;
    engine::Vec2 touch_Point;

    StepRunner steps;
    StrokePainter painter;
    CheckMarks coverage;
    WaterDrops drops;
};

}  // namespace kit
