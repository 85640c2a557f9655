/*
 * Builds the node tree of the leg scene from constant tables and checks those same tables against
 * the asset set. addContent creates the sprites in three passes and keeps them in the class's
 * fields and node arrays; begin then only sets the step machine going. resetTexture redraws the
 * paint texture from sprites the first pass made, so it needs a built scene. validate is static
 * and reads only the tables, so it can run with no scene at all.
 */
#include "activities/leg_spa/Leg_Spa.h"

#include <algorithm>
#include <set>
#include <string>

#include "action/Action.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeMath.h"
#include "activities/kit/Shower.h"
#include "activities/leg_spa/LegTables.h"
#include "core/Globals.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;
using kit::vec;
using kit::indexedName;
using kit::numbered;
using kit::LayoutRow;
using kit::Scale;

namespace {

// These four points go to addOverlay, which sets rawAt, so they are measured inside the parent
// sprite and not on the screen. An overlay therefore stays in place on its tool when the tool
// moves.
constexpr Vec2 kSoapOverlayAt{132, 116};
constexpr Vec2 kWaxPotOverlayAt{86, 73};
constexpr Vec2 kStripIconAt{104, 107};
constexpr Vec2 kTubeDripAt{40, 35};
constexpr int kDropZ = 1;
constexpr float kStarGlobalZ = 2000;

const LayoutRow kBackground{.name = "background", .file = "Leg_Spa_Bg.png", .at = vec(leg::kScreenMiddleAt)};
const LayoutRow kLeg{.name = "leg_Sprite", .file = "Spa_Leg.png", .at = vec(leg::kLegAt)};
const LayoutRow kShowerHead{
    .name = "shower_Head", .file = "Shower_Animation_1.png", .at = vec(leg::kShowerHeadAt), .scale = Scale::Design};
const LayoutRow kShowerSwitch{
    .name = "shower_Switch", .file = "Shower_Off.png", .at = vec(leg::kShowerSwitchAt), .scale = Scale::Design};
const LayoutRow kShowerWater{.name = "shower_Water",
                             .file = "Shower_Water_Pip_Animation_1.png",
                             .at = vec(leg::kShowerPipeAt),
                             .scale = Scale::Design};

// The patch families: member name, image pattern, table, and how each starts.
struct Family {
    // Joined with the index by indexedName to make the node's name; the same index fills the %d of
    // the pattern.
    const char* member;
    const char* pattern;
    // Hidden and opacity are separate starts. A wax strip is hidden at opacity 255, so turning it
    // visible shows it in full, while a wax mask is visible at opacity 0 and appears as its
    // opacity rises.
    bool hidden;
    int opacity;
};
constexpr Family kLegHair{"leg_Hair", "Left_Leg_Hair_%d.png", false, 255};
constexpr Family kWaxMask{"wax_Masks", "Wex_mask_%d.png", false, 0};
constexpr Family kWaxStrip{"wax_Strips", "Wax_Belt_Use_%d.png", true, 255};
constexpr Family kDirt{"dirt_Layers", "Leg_Durt_%d.png", false, 255};
constexpr Family kPain{"pain_Marks", "Leg_Pain_%d.png", false, 0};
constexpr Family kCreamSpot{"cream_Spots", "Tube_Care_%d.png", false, 0};
constexpr const char* kCreamDrop = "Tube_Drop_On_Leg.png";
constexpr const char* kLongHair = "Long_Hair.png";
constexpr const char* kFoam = "Foam_Particuls.png";
constexpr const char* kDrop = "drop.png";

const char* kPanelTool = "Leg_Penal_tiem_%d.png";
const char* kUseTool = "Leg_use_item_%d.png";
// The array index, not the number in the file name, ties an image to its place in soap_Overlays:
// index 0 is the file ending in 1_3, index 1 the one ending in 1_1.
const char* kSoapOverlays[3] = {"Leg_Penal_tiem_1_3.png", "Leg_Penal_tiem_1_1.png", "Leg_Penal_tiem_1_2.png"};
const char* kWaxPotOverlay = "Leg_Penal_tiem_4_1.png";
const char* kStripIcons[2] = {"Belt_01.png", "Wax_Box_up.png"};
const char* kTubeDrip = "Tube_Drop.png";

// The layout row carries bare character pointers, so both strings are kept in locals that outlive
// the addSprite call.
Sprite* addNumbered(Node& parent, const Family& f, int i, Vec2 at) {
    const std::string name = indexedName(f.member, i), file = numbered(f.pattern, i);
    return kit::addSprite(
        parent, {.name = name.c_str(), .file = file.c_str(), .at = at, .hidden = f.hidden, .opacity = f.opacity});
}

// A sprite fitted at a raw point of its parent (the panel's overlays, the tube's drip).
Sprite* addOverlay(Node& parent, const std::string& name, const char* file, Vec2 at) {
    return kit::addSprite(parent, {.name = name.c_str(), .file = file, .at = at, .rawAt = true});
}

}  // namespace

// The base class is built before this class's own fields, but the fields have their initial
// values, 0 and false, by the time the body registers them.
Leg_Spa::Leg_Spa(const ActivityRow& row) : PanelTools(row, leg::steps(), leg::kWaxToFinish) {
    scene_State.add("strip_Count", strip_Count);
    scene_State.add("cream_Ready", cream_Ready);
}

Leg_Spa::~Leg_Spa() = default;

std::unique_ptr<Scene> Leg_Spa::createScene(const ActivityRow& row) { return shell::makeScene<Leg_Spa>(row); }

void Leg_Spa::addContent() {
    stopEffects();
    addLeg();
    addTools();
    // Comes after addTools because the soap and strip overlays become children of panel tools
    // created there.
    addMarksAndShower();
}

void Leg_Spa::begin() { steps.start(leg::kFirstEntryDelay); }

// Background, leg, hair and wax patches, strips, long hairs, dirt, red patches, cream, paint texture.
void Leg_Spa::addLeg() {
    background = kit::addSprite(*this, kBackground);
    leg_Sprite = kit::addSprite(*this, kLeg);
    // Patches count from 1, in the arrays and in the image names, while the position tables count
    // from 0. Patch 1 thus takes Left_Leg_Hair_1.png and kLegHairAt[0].
    for (int i = 1; i <= leg::kPatches; ++i) {
        leg_Hair[i] = addNumbered(*this, kLegHair, i, vec(leg::kLegHairAt[i - 1]));
        wax_Masks[i] = addNumbered(*this, kWaxMask, i, vec(leg::kWaxMaskAt[i - 1]));
        wax_Strips[i] = addNumbered(*this, kWaxStrip, i, vec(leg::kWaxStripAt[i - 1]));
    }
    // Every long hair uses the same image, so only the node name gets an index and addNumbered is
    // not used.
    for (int j = 1; j <= leg::kLongHairs; ++j) {
        const std::string name = indexedName("long_Hairs", j);
        long_Hairs[j] =
            kit::addSprite(*this, {.name = name.c_str(), .file = kLongHair, .at = vec(leg::kLongHairAt[j - 1])});
    }
    // For each side the cream drop and the cream spot share one table point, and both start
    // transparent, as does the red patch. Only the dirt shows from the start.
    for (int k = 1; k <= leg::kSides; ++k) {
        dirt_Layers[k] = addNumbered(*this, kDirt, k, vec(leg::kDirtAt[k - 1]));
        pain_Marks[k] = addNumbered(*this, kPain, k, vec(leg::kPainAt[k - 1]));
        const std::string drop = indexedName("cream_Drops", k);
        cream_Drops[k] = kit::addSprite(
            *this, {.name = drop.c_str(), .file = kCreamDrop, .at = vec(leg::kCreamAt[k - 1]), .opacity = 0});
        cream_Spots[k] = addNumbered(*this, kCreamSpot, k, vec(leg::kCreamAt[k - 1]));
    }

    addPaintTexture(vec(leg::kScreenMiddleAt));
}

// Stamp template, hint hand, panel with its tools and their overlays, held tools.
void Leg_Spa::addTools() {
    addPanel();

    // This loop has to run before the overlays below, which take held tool 6 and panel tool 4 as
    // their parents.
    for (const leg::ToolRow& tool : leg::tools()) addTool(tool, kPanelTool, kUseTool);

    // The drip belongs to the held tube, not to the tube in the panel. addOverlay has no hidden
    // option, so it is switched off right after.
    tube_Drip = addOverlay(*use_Tools[6], "tube_Drip", kTubeDrip, kTubeDripAt);
    tube_Drip->setVisible(false);
    wax_Pot_Overlay = addOverlay(*panel_Tools[4], "wax_Pot_Overlay", kWaxPotOverlay, kWaxPotOverlayAt);
}

// Water drops and foam marks, the panel overlays, sparkle, shower and brush box.
void Leg_Spa::addMarksAndShower() {
    // A drop and its foam mark stand on the same point and both start transparent. Coverage counts
    // the foam marks alone, while drops receives each water drop paired with its mark.
    for (int m = 1; m <= kMarks; ++m) {
        const Vec2 at = vec(leg::kFoamAt[m - 1]);
        const std::string drop = indexedName("water_Drops", m), mark = indexedName("foam_Marks", m);
        water_Drops[m] =
            kit::addSprite(*this, {.name = drop.c_str(), .file = kDrop, .at = at, .z = kDropZ, .opacity = 0});
        foam_Marks[m] = kit::addSprite(*this, {.name = mark.c_str(), .file = kFoam, .at = at, .opacity = 0});
        coverage.add(foam_Marks[m]);
        drops.add(water_Drops[m], foam_Marks[m]);
    }

    // Unlike the patches, these overlays count from 0, matching the lower bound given to
    // soap_Overlays in the header.
    for (int i = 0; i < 3; ++i)
        soap_Overlays[i] =
            addOverlay(*panel_Tools[1], indexedName("soap_Overlays", i), kSoapOverlays[i], kSoapOverlayAt);
    for (int i = 0; i < 2; ++i)
        addOverlay(*panel_Tools[5], indexedName("strip_Icons", i), kStripIcons[i], kStripIconAt);

    // The particle system does not go through kit::addSprite, so its design position and scale are
    // applied by hand. It is stopped at once so that no sparkle plays while the scene opens.
    star_Burst = addChild(ParticleSystem::create("New_Event_Complete.plist"));
    star_Burst->setName("star_Burst");
    star_Burst->setPosition(designPoint(leg::kScreenMiddleAt.x, leg::kScreenMiddleAt.y));
    star_Burst->setScale(designScale());
    star_Burst->setGlobalZOrder(kStarGlobalZ);
    star_Burst->stop();

    shower_Head = kit::addSprite(*this, kShowerHead);
    shower_Switch = kit::addSprite(*this, kShowerSwitch);
    shower_Switch->setTag(0);
    shower_Water = kit::addSprite(*this, kShowerWater);

    brush_Box = kit::addSprite(*this, kit::kBrushBoxRow);
}

void Leg_Spa::resetTexture() {
    // The hair patches are listed one by one, so a change to leg::kPatches has to be matched here.
    redrawTexture(*paint_Texture, {leg_Sprite, leg_Hair[1], leg_Hair[2], leg_Hair[3], leg_Hair[4]});
}

// --- table checks -----------------------------------------------------------------------------------

TableProblems Leg_Spa::validate(const AssetCheck& hasAsset) {
    TableProblems problems = kit::validateSteps(leg::steps(), [](int k) { return leg::toolRow(k) != nullptr; });
    std::set<std::string> missing;  // a file named by several tables is reported once
    // Insert reports true only for a new name, so a second table naming the same absent file adds
    // no second problem.
    auto image = [&](const std::string& file) {
        if (!hasAsset(file) && missing.insert(file).second)
            problems.push_back("leg spa: " + file + " is not in the asset set");
    };
    for (const LayoutRow* row : {&kBackground, &kLeg, &kit::kHintHandRow, &kit::kToolPanelRow, &kit::kBrushTemplateRow,
                                 &kit::kBrushBoxRow, &kShowerHead, &kShowerSwitch, &kShowerWater}) {
        image(row->file);
        // A raw point is relative to its parent, so comparing it with the screen would mean
        // nothing.
        if (!row->rawAt && !kit::onScreen(row->at))
            problems.push_back(std::string("leg spa: ") + row->name + " stands off screen");
    }
    // The families are split by how many images they have: one per patch here, one per side in the
    // next loop.
    for (const Family* f : {&kLegHair, &kWaxMask, &kWaxStrip})
        for (int i = 1; i <= leg::kPatches; ++i) image(numbered(f->pattern, i));
    for (const Family* f : {&kDirt, &kPain, &kCreamSpot})
        for (int k = 1; k <= leg::kSides; ++k) image(numbered(f->pattern, k));
    for (const char* file : {kCreamDrop, kLongHair, kFoam, kDrop, kWaxPotOverlay, kTubeDrip, kSoapOverlays[0],
                             kSoapOverlays[1], kSoapOverlays[2], kStripIcons[0], kStripIcons[1]})
        image(file);
    for (const char* file : leg::kInUseImages) image(file);
    for (const leg::ToolRow& tool : leg::tools()) {
        image(numbered(kPanelTool, tool.k));
        image(numbered(kUseTool, tool.k));
        if (!kit::onScreen(tool.rest))
            problems.push_back("leg spa: tool " + std::to_string(tool.k) + " rests off screen");
        // Compares addresses, not contents. If two rows both had k = 3, toolRow(3) could return
        // only one of them, and the other would be reported.
        if (&tool != leg::toolRow(tool.k))
            problems.push_back("leg spa: tool " + std::to_string(tool.k) + " is listed twice");
    }
    // Together with the duplicate check this means six different tool numbers.
    if (int(leg::tools().size()) != kTools) problems.push_back("leg spa: the panel does not hold six tools");
    for (const kit::DesignPt* table : {leg::kLegHairAt, leg::kWaxMaskAt, leg::kWaxStripAt})
        for (int i = 0; i < leg::kPatches; ++i)
            if (!kit::onScreen({table[i].x, table[i].y})) problems.push_back("leg spa: a patch stands off screen");
    for (const kit::DesignPt& p : leg::kFoamAt)
        if (!kit::onScreen({p.x, p.y})) problems.push_back("leg spa: a foam mark stands off screen");
    // Wash steps count from 1, so step 1 reads steps()[0]. The size test comes first and
    // short-circuits: with ten steps, a wash step of 11 is reported without indexing past the end.
    for (int washStep : {leg::kFirstWash, leg::kFinalWash})
        if (washStep > int(leg::steps().size()) || leg::steps()[size_t(washStep - 1)].hint != leg::kHintShower)
            problems.push_back("leg spa: wash step " + std::to_string(washStep) + " does not point at the shower");
    // Of the entry operations, only the Voice ones have their file looked up.
    for (const kit::StepRow& row : leg::steps())
        for (const kit::EntryOp& op : row.entry)
            if (op.kind == kit::Entry::Voice) image(op.file);
    return problems;
}
