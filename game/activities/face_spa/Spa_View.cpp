/*
 * Builds the face spa's scene from layout rows and runs what surrounds the tools: the eyes, the
 * towel picker, the Done button and the checks of the tables. addContent creates the nodes, and
 * begin, which needs them, starts the blinking and the first step. The picker runs from
 * Layer_Create through tapThumbs and chooseTowel to Layer_Close, with picker_Open and the shared
 * isPopupOpen deciding where touches go. resetTexture redraws the face into the paint texture that
 * the mask tools later erase.
 */
#include "activities/face_spa/Spa_View.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "action/Action.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeMath.h"
#include "activities/kit/Shower.h"
#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;
using kit::vec;
using kit::indexedName;
using kit::numbered;
using kit::kParked;
using kit::LayoutRow;
using kit::Scale;

namespace {

constexpr Vec2 kScreenMiddle = vec(spa::kScreenMiddleAt);
constexpr Vec2 kFace = vec(spa::kFaceAt);
constexpr Vec2 kDirt = vec(spa::kDirtAt);
constexpr Vec2 kMask = vec(spa::kMaskAt);
constexpr Vec2 kItem2DetailAt{132, 116};
constexpr Vec2 kMaskDetailAt{86, 73};
constexpr int kStarZ = 100;
constexpr int kTowelZ = 2;
constexpr float kMarkScale = 0.3f;
// Check marks lie behind the scene and are fully transparent; they serve as points to test
// against, not as pictures.
constexpr int kMarkZ = -1;
constexpr int kDropZ = 1;
constexpr float kPluckedScale = 0.8f;
constexpr int kPluckedZ = 30;
// Below kBlowerGlobalZ (300), which the held dryer gets, so the dryer is drawn over its own steam.
constexpr float kSteamGlobalZ = 49;
constexpr int kRemoverFrames = 9;
constexpr int kPickerZ = 100;
constexpr Color4B kPickerDim{10, 10, 10, 210};

// The face, in drawing order.
const LayoutRow kBackground{.name = "background", .file = "Spa_Bg.jpg", .at = kScreenMiddle};
const LayoutRow kHairBack{.name = "hair_Back", .file = "Spa_Hair_Back.png", .at = kFace};
const LayoutRow kEyeWhites{.name = "eye_Whites", .file = "Spa_Eye_Whit_Part.png", .at = kFace};
const LayoutRow kEyeBalls{.name = "eye_Balls", .file = "Spa_Eye_Ball.png", .at = kFace};
const LayoutRow kChar{.name = "char_Sprite", .file = "spa_char.png", .at = kFace};
// Drawn above the open eyes, so showing or hiding this one sprite closes or opens them.
const LayoutRow kClosedEyes{.name = "closed_Eyes", .file = "Spa_Eye_Blink.png", .at = kFace, .hidden = true};
const LayoutRow kDirtLayers[2] = {{.name = "dirt_Layers[0]", .file = "Dirt_1.png", .at = kDirt},
                                  {.name = "dirt_Layers[1]", .file = "Dirt_2.png", .at = kDirt}};
const LayoutRow kHairFront{.name = "hair_Front", .file = "Spa_Hair_Front.png", .at = kFace};
const LayoutRow kEyeShadows[2] = {
    {.name = "eye_Shadows[0]", .file = "Left_eye_sedow.png", .at = vec(spa::kEyeShadowAt[0])},
    {.name = "eye_Shadows[1]", .file = "Rigth_eye_Sedow.png", .at = vec(spa::kEyeShadowAt[1])}};
const LayoutRow kBrowHairs[2] = {
    {.name = "brow_Hairs[0]", .file = "Spa_Eye_Brow_Hair_L.png", .at = vec(spa::kBrowHairAt[0])},
    {.name = "brow_Hairs[1]", .file = "Spa_Eye_Brow_Hair_R.png", .at = vec(spa::kBrowHairAt[1])}};
const LayoutRow kTowel{
    .name = "towel_Sprite", .file = "Spa_Towal_1.png", .at = vec(spa::kTowelAt), .z = kTowelZ, .hidden = true};
// Starts fully transparent; the kResetFace entry of step 2 raises it to 255 once the snapshot
// covers it.
const LayoutRow kFaceMask{.name = "face_Mask", .file = "mask_1.png", .at = kMask, .scale = Scale::Design, .opacity = 0};

// The other sprites the face spa shows by name.
const LayoutRow kShowerHead{.name = "shower_Head", .file = "Shower_Animation_1.png", .at = vec(spa::kShowerHeadAt)};
const LayoutRow kShowerSwitch{.name = "shower_Switch", .file = "Shower_Off.png", .at = vec(spa::kShowerSwitchAt)};
const LayoutRow kShowerWater{
    .name = "shower_Water", .file = "Shower_Water_Pip_Animation_1.png", .at = vec(spa::kShowerPipeAt)};
// Waits at the parked spot until moveTweezers flings it. Since rawAt is set, validate doesn't
// require it to be on screen.
const LayoutRow kPlucked{.name = "plucked_Hair",
                         .file = "right_hair_1.png",
                         .at = kParked,
                         .rawAt = true,
                         .scale = Scale::Design,
                         .factor = kPluckedScale,
                         .z = kPluckedZ};
const LayoutRow kTowelPanel{.name = "towel_Panel", .file = "Towl_Penal.png", .at = kScreenMiddle};

const char* kPanelTool = "Spa_Penal_tiem_%d.png";
const char* kUseTool = "Spa_use_item_%d.png";
// Indexed by slot. Slot 0 becomes tool_Details[2], which is hidden during use; slots 1 and 2 go to
// mask_Details, and slot 1 is the one whose texture takeTool swaps.
const char* kItem2Details[3] = {"Spa_Penal_tiem_2_3.png", "Spa_Penal_tiem_2_1.png", "Spa_Penal_tiem_2_2.png"};
const char* kMaskDetail = "Spa_Penal_tiem_%d_1.png";
// Has to list the Mask rows of the tool table other than item 2. A mask left out would get no
// detail to hide and show.
constexpr int kMaskDetailTools[] = {4, 7, 10};

}  // namespace

// The base class receives the step table and the number of covered points, 18, that completes a
// mask. brow_Count is registered under its name with the scene state.
Spa_View::Spa_View(const ActivityRow& row) : PanelTools(row, spa::steps(), spa::kCoverageToFinish) {
    scene_State.add("brow_Count", brow_Count);
}

Spa_View::~Spa_View() {
    // A picker left open (back key) must not leave the next scene thinking a popup is up.
    if (picker_Open) isPopupOpen = false;
}

std::unique_ptr<Scene> Spa_View::createScene(const ActivityRow& row) { return shell::makeScene<Spa_View>(row); }

// The order matters: the layout is added from back to front, and the remover's animation below
// needs use_Tools[9], which addTools creates.
void Spa_View::addContent() {
    stopEffects();
    // A stale flag from a scene left with its popup open would route every touch to a missing picker.
    isPopupOpen = false;

    addLayout();
    addTools();
    addPointsAndShower();

    std::vector<std::string> frames;
    for (int n = 1; n <= kRemoverFrames; ++n) frames.push_back(numbered("Spa_use_item_9_%d.png", n));
    // Nine frames of 0.1 seconds loop from the start, even while the tool is parked, so takeTool
    // has nothing to start for the remover.
    use_Tools[9]->runAction(actions::repeatForever(actions::animate(frames, spa::kRemoverFrame)));
}

void Spa_View::begin() {
    // A pulse of one second: half a second down to 0.9 of the design scale and half a second back.
    // Both ends include designScale(), so the button keeps its proper size on any screen.
    done_Button->runAction(
        actions::repeatForever(actions::seq(actions::scaleTo(spa::kDonePulseHalf, spa::kDoneSquash * designScale()),
                                            actions::scaleTo(spa::kDonePulseHalf, designScale()))));
    // The blinking and the first step start after the same one-second delay.
    scheduleOnce([this] { Eye_Blink_Fanction(); }, spa::kFirstEntryDelay, "Entery_Effect");
    steps.start(spa::kFirstEntryDelay);
}

// Background, face layers, towel, mask and paint texture, in drawing order.
void Spa_View::addLayout() {
    background = kit::addSprite(*this, kBackground);
    hair_Back = kit::addSprite(*this, kHairBack);
    eye_Whites = kit::addSprite(*this, kEyeWhites);
    eye_Balls = kit::addSprite(*this, kEyeBalls);
    char_Sprite = kit::addSprite(*this, kChar);
    closed_Eyes = kit::addSprite(*this, kClosedEyes);
    for (int i = 0; i < 2; ++i) dirt_Layers[i] = kit::addSprite(*this, kDirtLayers[i]);
    hair_Front = kit::addSprite(*this, kHairFront);
    for (int i = 0; i < 2; ++i) eye_Shadows[i] = kit::addSprite(*this, kEyeShadows[i]);
    for (int i = 0; i < 2; ++i) brow_Hairs[i] = kit::addSprite(*this, kBrowHairs[i]);
    towel_Sprite = kit::addSprite(*this, kTowel);
    face_Mask = kit::addSprite(*this, kFaceMask);

    // Added after the mask so that the face snapshot lies over it; erasing the snapshot is what
    // makes the mask appear.
    addPaintTexture(kScreenMiddle);
}

// Hint hand, tool panel, panel tools with their details, held tools, brush and burst.
void Spa_View::addTools() {
    addPanel();

    // The towels are chosen in a picker: they have no held copy.
    for (const spa::ToolRow& tool : spa::tools())
        addTool(tool, kPanelTool, tool.kind == spa::ToolKind::Towels ? nullptr : kUseTool);

    // Item 2 carries three details, the other masks one each; they sit at raw points in the item.
    auto addDetail = [this](int k, int slot, const std::string& file, Vec2 at) {
        Sprite* d = panel_Tools[k]->addChild(Sprite::create(file));
        d->setName("panel_Details[" + std::to_string(k) + "][" + std::to_string(slot) + "]");
        d->setPosition(at);
        kit::applyScale(*d, Scale::Fitted, 1);
        return d;
    };
    tool_Details[2] = addDetail(2, 0, kItem2Details[0], kItem2DetailAt);
    for (int slot = 1; slot <= 2; ++slot) mask_Details[slot] = addDetail(2, slot, kItem2Details[slot], kItem2DetailAt);
    for (int k : kMaskDetailTools) tool_Details[k] = addDetail(k, 0, numbered(kMaskDetail, k), kMaskDetailAt);

    star_Burst = addChild(ParticleSystem::create("New_Event_Complete.plist"), kStarZ);
    star_Burst->setName("star_Burst");
    star_Burst->setPosition(kParked);
    star_Burst->setScale(designScale());
    // Kept stopped and parked until a celebration moves it into place and restarts it.
    star_Burst->stop();

    brush_Box = kit::addSprite(*this, kit::kBrushBoxRow);
}

// Shower, check marks with their drops, the plucked hair and the dryer's steam.
void Spa_View::addPointsAndShower() {
    shower_Head = kit::addSprite(*this, kShowerHead);
    shower_Switch = kit::addSprite(*this, kShowerSwitch);
    // Zero means not yet armed. moveMask sets kDoneTag when a mask is complete.
    shower_Switch->setTag(0);
    shower_Water = kit::addSprite(*this, kShowerWater);

    // Marks and drops count from 1 while kCheckPoints counts from 0, hence the i - 1. Mark 1
    // stands at point 0.
    for (int i = 1; i <= kPoints; ++i) {
        const Vec2 at = vec(spa::kCheckPoints[i - 1]);
        // The layout rows below borrow these strings through c_str(), so they must be named locals
        // that outlive the addSprite calls.
        const std::string mark = indexedName("check_Marks", i), drop = indexedName("water_Drops", i);
        check_Marks[i] = kit::addSprite(
            *this,
            {.name = mark.c_str(), .file = "bubble.png", .at = at, .factor = kMarkScale, .z = kMarkZ, .opacity = 0});
        water_Drops[i] =
            kit::addSprite(*this, {.name = drop.c_str(), .file = "drop.png", .at = at, .z = kDropZ, .opacity = 0});
        // The same marks serve two purposes: coverage tests them while a mask is applied, and each
        // drop is paired with the mark at its own position for the shower and drying.
        coverage.add(check_Marks[i]);
        drops.add(water_Drops[i], check_Marks[i]);
    }

    plucked_Hair = kit::addSprite(*this, kPlucked);

    steam_Effect = addChild(ParticleSystem::create("steamWave.plist"));
    steam_Effect->setName("steam_Effect");
    steam_Effect->setPosition(kParked);
    steam_Effect->setGlobalZOrder(kSteamGlobalZ);
}

// Draws the listed sprites afresh into the paint texture, back to front. Hair, towel and mask are
// left out, so the snapshot holds only the face and its blemishes, including hairs and circles as
// faded as they are now.
void Spa_View::resetTexture() {
    // Must come before the redraw: closed_Eyes is part of the snapshot and would be missing if a
    // blink had just hidden it.
    shutEyes();
    redrawTexture(*paint_Texture, {eye_Whites, eye_Balls, char_Sprite, closed_Eyes, dirt_Layers[0], dirt_Layers[1],
                                   eye_Shadows[0], eye_Shadows[1], brow_Hairs[0], brow_Hairs[1]});
}

// One round lasts four seconds: two blinks of a second each, then two seconds with the eyes open.
void Spa_View::Eye_Blink_Fanction() {
    // This is called after each mask and each drying, so the old loop is removed first; otherwise
    // several would toggle the same sprite.
    closed_Eyes->stopAllActions();
    closed_Eyes->runAction(actions::repeatForever(actions::seq(actions::blink(spa::kBlinkSeconds, 1),
                                                               actions::blink(spa::kBlinkSeconds, 1), actions::hide(),
                                                               actions::delay(spa::kEyesOpenSeconds))));
}

void Spa_View::shutEyes() {
    // A running blink would hide the sprite again, so it is stopped before the eyes are shown
    // closed.
    closed_Eyes->stopAllActions();
    closed_Eyes->setVisible(true);
}

void Spa_View::Next_View() { next_View(); }

// --- towel picker ------------------------------------------------------------------------------

void Spa_View::Layer_Create() {
    isPopupOpen = true;
    picker_Open = true;
    // Layer_Close only shrinks the layer and leaves it in the tree, so the previous one is removed
    // here before a new one takes its place.
    if (towel_Layer) towel_Layer->removeFromParent();
    if (towel_Dim) towel_Dim->removeFromParent();
    towel_Dim = addChild(LayerColor::create(kPickerDim), kPickerZ);
    towel_Dim->setName("towel_Dim");
    towel_Layer = addChild(Layer::create(), kPickerZ);
    towel_Layer->setName("towel_Layer");
    // Grows and shrinks about the middle of the screen.
    towel_Layer->setAnchorPoint({0.5f, 0.5f});
    towel_Layer->setPosition(designPoint(kScreenMiddle.x, kScreenMiddle.y));
    towel_Layer->setScale(0);
    kit::addSprite(*towel_Layer, kTowelPanel);
    for (int n = 1; n <= kThumbs; ++n) {
        // Thumbs fill rows of three. For n = 5, 4 % 3 = 1 and 4 / 3 = 1, giving the second column
        // of the second row.
        const Vec2 at{spa::kTowelThumbColumns[(n - 1) % 3], spa::kTowelThumbRows[(n - 1) / 3]};
        const std::string name = indexedName("towel_Thumbs", n), file = numbered("Towal_Thumb_%d.png", n);
        towel_Thumbs[n] = kit::addSprite(*towel_Layer, {.name = name.c_str(), .file = file.c_str(), .at = at});
    }
    towel_Layer->runAction(actions::ease(actions::scaleTo(spa::kPickerSeconds, designScale()), Ease::ElasticInOut,
                                         spa::kPickerElasticPeriod));
    // The delay equals the half second of growth, so Touch_True runs as the picker reaches full
    // size.
    scheduleOnce([this] { Touch_True(); }, spa::kPickerUnlockDelay, "Touch_True");
}

// Shrinks the picker and hands touches back to the panel. The flags drop at once, while the unlock
// waits 0.8 seconds, which is 0.3 longer than the shrinking.
void Spa_View::Layer_Close() {
    shell::playEffect("leaves drag.mp3");
    towel_Layer->runAction(
        actions::ease(actions::scaleTo(spa::kPickerSeconds, 0), Ease::ElasticInOut, spa::kPickerElasticPeriod));
    towel_Dim->runAction(actions::seq(actions::delay(spa::kPickerSeconds), actions::removeSelf()));
    // The dim sheet deletes itself when its action ends. Dropping the pointer now keeps a later
    // Layer_Create from using a node that is gone.
    towel_Dim = nullptr;
    isPopupOpen = false;
    picker_Open = false;
    scheduleOnce([this] { Touch_True(); }, spa::kPickerCloseUnlockDelay, "Touch_True");
}

// Both flags are needed: isPopupOpen is shared with other scenes, so on its own it doesn't prove
// that this picker exists.
bool Spa_View::pickerOpen() const { return picker_Open && isPopupOpen; }

void Spa_View::tapThumbs(Vec2 point) {
    if (touch_Lock || !towel_Layer) return;
    // The thumbs' boxes are in the layer's own coordinates, and the layer is moved and scaled, so
    // the point goes through world space first. A tap between thumbs matches none and leaves the
    // picker open.
    Vec2 inPicker = towel_Layer->convertToNodeSpace(convertToWorldSpace(point));
    for (int n = 1; n <= kThumbs; ++n) {
        if (!towel_Thumbs[n]->boundingBox().containsPoint(inPicker)) continue;
        chooseTowel(n);
        return;
    }
}

void Spa_View::chooseTowel(int n) {
    // Locked first, so a second tap while the picker closes can't choose again and finish another
    // step.
    touch_Lock = true;
    jellyEffect(towel_Thumbs[n]);
    // The towel is still hidden at this point, so the change of texture isn't seen.
    towel_Sprite->setTexture(numbered("Spa_Towal_%d.png", n));
    star_Burst->setPosition(towel_Sprite->position());
    // The one-second wait outlasts the half-second shrink, so hair and towel change places in full
    // view. The action runs on the view itself because the picker is closing.
    runAction(actions::seq(actions::delay(spa::kTowelOnDelay), actions::callback([this] {
                               hair_Back->setVisible(false);
                               hair_Front->setVisible(false);
                               towel_Sprite->setVisible(true);
                               shell::playEffect("free_roll.mp3");
                               star_Burst->restart();
                           })));
    steps.finish();
    Layer_Close();
}

// --- end of the level -----------------------------------------------------------------------------

// The face spa's Done press keeps touches on; the button squashes and then leaves the screen.
ActionPtr Spa_View::doneAnimation() {
    return actions::seq(actions::scaleTo(spa::kDonePressHalf, spa::kDoneSquash * designScale()),
                        actions::scaleTo(spa::kDonePressHalf, designScale()),
                        actions::moveTo(spa::kDoneLeaveSeconds, designPoint(spa::kDoneGone.x, spa::kDoneGone.y)));
}

// --- table checks -----------------------------------------------------------------------------------

TableProblems Spa_View::validate(const AssetCheck& hasAsset) {
    TableProblems problems = kit::validateSteps(spa::steps(), [](int k) { return spa::toolRow(k) != nullptr; });
    auto image = [&](const std::string& file) {
        if (!hasAsset(file)) problems.push_back("face spa: " + file + " is not in the asset set");
    };
    // The list is kept by hand: a layout row added above is checked only if it is entered here
    // too.
    for (const LayoutRow* row : {&kBackground,
                                 &kHairBack,
                                 &kEyeWhites,
                                 &kEyeBalls,
                                 &kChar,
                                 &kClosedEyes,
                                 &kDirtLayers[0],
                                 &kDirtLayers[1],
                                 &kHairFront,
                                 &kEyeShadows[0],
                                 &kEyeShadows[1],
                                 &kBrowHairs[0],
                                 &kBrowHairs[1],
                                 &kTowel,
                                 &kFaceMask,
                                 &kit::kHintHandRow,
                                 &kit::kToolPanelRow,
                                 &kit::kBrushTemplateRow,
                                 &kit::kBrushBoxRow,
                                 &kShowerHead,
                                 &kShowerSwitch,
                                 &kShowerWater,
                                 &kPlucked,
                                 &kTowelPanel}) {
        image(row->file);
        // Raw positions don't follow the design layout and may be parked off screen on purpose, so
        // they are exempt.
        if (!row->rawAt && !kit::onScreen(row->at))
            problems.push_back(std::string("face spa: ") + row->name + " stands off screen");
    }
    for (const spa::ToolRow& tool : spa::tools()) {
        image(numbered(kPanelTool, tool.k));
        if (tool.kind != spa::ToolKind::Towels) image(numbered(kUseTool, tool.k));
        if (!kit::onScreen(tool.rest))
            problems.push_back("face spa: tool " + std::to_string(tool.k) + " rests off screen");
    }
    // toolRow finds one row per number, so when two rows share a number at least one of them has a
    // different address from the row found. The loop must use references, since copies would never
    // match.
    for (const spa::ToolRow& tool : spa::tools())
        if (&tool != spa::toolRow(tool.k))
            problems.push_back("face spa: tool " + std::to_string(tool.k) + " is listed twice");
    for (const kit::DesignPt& p : spa::kCheckPoints)
        if (!kit::onScreen({p.x, p.y})) problems.push_back("face spa: a check point stands off screen");
    for (const kit::StepRow& row : spa::steps())
        for (const kit::EntryOp& op : row.entry) {
            // Voice files go through the same lookup as images, because the helper only asks
            // whether the name is in the asset set.
            if (op.kind == kit::Entry::Voice) image(op.file);
            if (op.kind == kit::Entry::Own && op.own == spa::kNewMask) image(op.file);
        }
    return problems;
}
