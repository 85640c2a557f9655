/*
 * Runs the henna activity for whichever Variant it is given: choose a design, paint it, redden it
 * with lemon, wash it, wipe off the drops. active_Tool decides where finger moves go, and the end
 * of a stage sets it to 0, so the rest of that same touch does nothing. Opacity doubles as the on
 * switch for panel tools: only those at exactly 255 answer a touch. paintingDone, startWash and
 * wipingDone each send the old tool away and light or bring in what comes next, with wash_Begun
 * closing off the earlier stages for good.
 */
#include "activities/henna/Henna_View.h"

#include <algorithm>
#include <string>

#include "action/Action.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeMath.h"
#include "activities/kit/Shower.h"
#include "core/Globals.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"
#include "widget/ScrollView.h"

using namespace engine;
using kit::addOpacity;
using kit::hits;
using kit::vec;
using namespace henna;
using kit::indexedName;
using kit::numbered;
using kit::kParked;
using kit::LayoutRow;
using kit::Scale;

namespace {

// Turns a design position into a scene position. Moves and raw placements need it; layout rows
// without rawAt are given design coordinates directly.
Vec2 design(Vec2 p) { return designPoint(p.x, p.y); }

const LayoutRow kBackground{.name = "background", .file = "Hand_Mahndi_Bg.png", .at = vec(kScreenMiddleAt)};
const LayoutRow kShower{
    .name = "shower_Sprite", .file = "Mahndi_Shower_Animation_1.png", .at = vec(kShowerAt), .z = kShowerZ};
const LayoutRow kToolPanel{.name = "tool_Panel", .file = "Mhandi_penal.png", .at = kPanelAt, .z = kPanelZ};
const LayoutRow kClose{
    .name = "close_Button", .file = "BTN_Close.png", .at = kCloseAt, .scale = Scale::Design, .hidden = true};
// Serves as the lemon's hit box: lemonMove puts it under the finger and tests it against the red
// design. It starts at scale 0.3 and is set to 0.5 on the first move.
const LayoutRow kLemonBox{.name = "lemon_Box",
                          .file = "BTN_Close.png",
                          .at = kLemonBoxAt,
                          .scale = Scale::Design,
                          .factor = kLemonBoxStartScale};
// The stamp the painter draws with. It stands at a raw height of 100000 so that it isn't seen as a
// sprite itself.
const LayoutRow kBrushTemplate{.name = "brush_Template",
                               .file = "DOT.png",
                               .at = {100, 100000},
                               .rawAt = true,
                               .scale = Scale::Design,
                               .factor = kStampScale,
                               .z = kHiddenZ};
// One hit box shared by painting and wiping. The two need different sizes, so paintMove and
// wipeMove set its scale on every move.
const LayoutRow kBrushBox{.name = "brush_Box",
                          .file = "LevelDone_next.png",
                          .at = kParked,
                          .rawAt = true,
                          .scale = Scale::Design,
                          .factor = kBrushBoxScale,
                          .z = kHiddenZ};

const char* kPanelTool = "Mahndi_Penal_Tool_%d.png";
const char* kUseTool = "Mahndi_Use_Tool_%d.png";
const char* kPlateBlink = "Mahndi_Penal_Tool_2_1.png";
const char* kLemonHalf = "Penal_Lemon.png";
const char* kShowerFrames = "Mahndi_Shower_Animation_%d.png";
const char* kMark = "Clock_Round.png";
const char* kDrop = "drop.png";

// Where each panel tool waits at the start: the cone in the panel, the others right of the screen.
constexpr Vec2 kPanelStart[4] = {{}, kConePanelAt, {kit::kToolWaitX, kLemonPanelAt.y}, kClothWaitAt};

ActionPtr bounce(double half = kPressHalf) { return shell::pressBounce(half); }

}  // namespace

// A stage is done when its count exceeds the threshold, while coverage is given the count to
// reach, hence the + 1: a threshold of 60 becomes a target of 61.
Henna_View::Henna_View(const ActivityRow& row, const Variant& variant)
    : ActivityFrame(row), variant_(variant), coverage(paint_Count, variant.threshold + 1), drops(*this) {
    scene_State.add("active_Tool", active_Tool);
    scene_State.add("paint_Count", paint_Count);
    scene_State.add("wipe_Count", wipe_Count);
    scene_State.add("design_Open", design_Open);
    scene_State.add("rub_Lock", rub_Lock);
    scene_State.add("wash_Begun", wash_Begun);
}

Henna_View::~Henna_View() = default;

std::unique_ptr<Scene> Hand_Mehandi::createScene(const ActivityRow& row) { return shell::makeScene<Hand_Mehandi>(row); }
std::unique_ptr<Scene> Leg_Mehandi::createScene(const ActivityRow& row) { return shell::makeScene<Leg_Mehandi>(row); }

// --- set-up -------------------------------------------------------------------------------------

void Henna_View::addContent() {
    // The order is binding: addChooser hangs its strip on the panel made by addTools, and the
    // paint texture below takes its size from the background made by addBody.
    addBody();
    addTools();
    addChooser();

    close_Button = kit::addSprite(*this, kClose);
    star_Burst = addSparkle("star_Burst");
    star_Burst->setGlobalZOrder(kStarGlobalZ);
    lemon_Box = kit::addSprite(*this, kLemonBox);
    lemon_Box->setGlobalZOrder(kLemonBoxGlobalZ);
    brush_Template = kit::addSprite(*this, kBrushTemplate);

    const Size page = background->contentSize();
    // At least 1 by 1, so a background without a size still gives a valid texture. At kPaintZ it
    // lies above the body and design layers.
    paint_Texture =
        addChild(RenderTexture::create(std::max(1, int(page.width)), std::max(1, int(page.height))), kPaintZ);
    paint_Texture->setName("paint_Texture");
    paint_Texture->setPosition(design(vec(kScreenMiddleAt)));

    addPoints();
    brush_Box = kit::addSprite(*this, kBrushBox);

    erase_Blend = kit::kEraseBlend;
    painter.attach(paint_Texture, brush_Template, erase_Blend);
    // Comes last because it needs both body_Sprite and paint_Texture.
    resetTexture();
}

// Background, the body with its shadow and lemon tint, the two design layers and the shower.
void Henna_View::addBody() {
    // The black design is present from the start but covered by the skin drawn into the paint
    // texture. The red one is laid over it at opacity 0, ready for the lemon to bring up.
    const BodyPlacement& at = variant_.at;
    const std::string black = numbered(variant_.blackPattern, kStartDesign);
    const std::string red = numbered(variant_.redPattern, kStartDesign);
    background = kit::addSprite(*this, kBackground);
    body_Shadow = kit::addSprite(*this, {.name = "body_Shadow", .file = variant_.shadowImage, .at = vec(at.shadow)});
    body_Sprite = kit::addSprite(*this, {.name = "body_Sprite", .file = variant_.skinImage, .at = vec(at.skin)});
    lemon_Mask =
        kit::addSprite(*this, {.name = "lemon_Mask", .file = variant_.lemonImage, .at = vec(at.lemon), .opacity = 0});
    black_Layer = kit::addSprite(*this, {.name = "black_Layer", .file = black.c_str(), .at = vec(at.design)});
    red_Layer = kit::addSprite(*this, {.name = "red_Layer", .file = red.c_str(), .at = vec(at.design), .opacity = 0});
    shower_Sprite = kit::addSprite(*this, kShower);
}

// The panel, its three tools, the tools as held, and the two lemon halves on the plate.
void Henna_View::addTools() {
    tool_Panel = kit::addSprite(*this, kToolPanel);
    // Each tool exists twice: panel_Tools is the one lying in the panel, use_Tools the one that
    // follows the finger. Only the cone starts at 255; the other two are dimmed, which also keeps
    // touchBegan from taking them.
    for (int i = 1; i <= 3; ++i) {
        const std::string panel = indexedName("panel_Tools", i), use = indexedName("use_Tools", i);
        const std::string panelFile = numbered(kPanelTool, i), useFile = numbered(kUseTool, i);
        panel_Tools[i] = kit::addSprite(*this, {.name = panel.c_str(),
                                                .file = panelFile.c_str(),
                                                .at = kPanelStart[i],
                                                .z = kPanelZ,
                                                .opacity = i == kCone ? 255 : kDimmedTool});
        use_Tools[i] = kit::addSprite(*this, {.name = use.c_str(),
                                              .file = useFile.c_str(),
                                              .at = i == kCone ? design(kConeOffAt) : kParked,
                                              .rawAt = true,
                                              .z = kHeldZ});
    }
    for (int h = 0; h < 2; ++h) {
        const std::string name = indexedName("lemon_Pieces", h);
        // The halves are children of the plate, so they travel with it, and their positions and
        // hit tests are in the plate's own space.
        lemon_Pieces[h] = kit::addSprite(*panel_Tools[kLemon], {.name = name.c_str(),
                                                                .file = kLemonHalf,
                                                                .at = kLemonHalvesAt[h],
                                                                .rawAt = true,
                                                                .scale = Scale::Raw,
                                                                .factor = kLemonHalfScale,
                                                                .z = kPanelZ});
    }
}

// The strip of design thumbnails, below the panel until the chooser opens; scrolled to its far end.
void Henna_View::addChooser() {
    design_Scroll = tool_Panel->addChild(ScrollView::create(kStripView));
    design_Scroll->setName("design_Scroll");
    design_Scroll->setDirection(ScrollView::Direction::Horizontal);
    float offset = 0, height = 0;
    for (int k = 1; k <= kDesigns; ++k) {
        const std::string name = indexedName("design_Thumbs", k), file = numbered(variant_.thumbPattern, k);
        Sprite* thumb = design_Scroll->addContent(Sprite::create(file));
        thumb->setName(name);
        const Size size = thumb->contentSize();
        // offset is the left edge of the next thumbnail and the position is its middle: two
        // pictures 200 wide would stand at x 100 and 330, with the gap of 30 between them.
        thumb->setPosition({offset + size.width / 2, kThumbRowY});
        offset += size.width + kThumbGap;
        if (k == 1) height = size.height;
        design_Thumbs[k] = thumb;
    }
    // The scroll view sets content lower than its window at the window's top; a strip as tall as the window
    // keeps the thumbnails on their row in the panel.
    design_Scroll->setContentSize({offset, std::max(height, kStripView.height)});
    design_Scroll->setPosition(kStripHidden);
    // Starts at the far end so that opening the chooser can run the whole strip past the player.
    design_Scroll->setContentOffset(design_Scroll->minContainerOffset());
    design_Scroll->setScale(designScale());
}

// A hidden mark on every check point, and the drop that returns to it.
void Henna_View::addPoints() {
    // Mark i and drop i share one position and are registered as a pair. The marks sit at z -100,
    // behind the body, and serve only as points to test.
    for (int i = 0; i < variant_.pointCount; ++i) {
        const Vec2 at = vec(variant_.points[i]);
        const std::string mark = indexedName("check_Marks", i), drop = indexedName("water_Drops", i);
        check_Marks.push_back(
            kit::addSprite(*this, {.name = mark.c_str(), .file = kMark, .at = at, .factor = kMarkScale, .z = kMarkZ}));
        water_Drops.push_back(kit::addSprite(
            *this, {.name = drop.c_str(), .file = kDrop, .at = at, .factor = kDropScale, .z = kDropZ, .opacity = 0}));
        coverage.add(check_Marks.back());
        drops.add(water_Drops.back(), check_Marks.back());
    }
}

// Draws only the skin, so the design underneath is hidden again. Painting then works backwards:
// the cone's stamp erases skin from this texture and lets the black layer show through.
void Henna_View::resetTexture() { redrawTexture(*paint_Texture, {body_Sprite}); }

void Henna_View::touch_True() { touch_Lock = false; }

// Plays nothing, despite its name: it is the timer callback that lets rubbing() sound again.
void Henna_View::rub_Sound() { rub_Lock = false; }

void Henna_View::unlockLater() {
    scheduleOnce([this] { touch_True(); }, kUnlockDelay, "touch_True");
}

void Henna_View::celebrateAt(Vec2 where) {
    star_Burst->setPosition(where);
    star_Burst->restart();
}

// --- the design chooser ---------------------------------------------------------------------------

void Henna_View::Change_Tool() {
    if (!design_Open) {
        design_Open = true;
        scheduleOnce([this] { close_Button->setVisible(true); }, kCloseShowDelay, "close_Button");
        // Jumps to the far end first, then glides back to the first design over two seconds, so
        // that a reopened chooser shows its designs again.
        design_Scroll->setContentOffset(design_Scroll->minContainerOffset());
        design_Scroll->setContentOffset({0, 0}, kStripScrollSeconds);
        design_Scroll->runAction(actions::moveTo(kStripSeconds, kStripShown));
        panel_Tools[kCone]->runAction(actions::moveTo(kStripSeconds, design(kConePanelDown)));
        return;
    }
    design_Open = false;
    // The close button's delayed show must not bring it back over a closed chooser.
    unschedule("close_Button");
    close_Button->setVisible(false);
    design_Scroll->runAction(actions::moveTo(kStripSeconds, kStripHidden));
    panel_Tools[kCone]->runAction(actions::moveTo(kStripSeconds, design(kConePanelAt)));
}

// A release near where the touch began, inside the strip's window.
bool Henna_View::tapsChooser(Vec2 point) const {
    return point.distance(last_Point) < kTapSlop && inChooserWindow(point);
}

// The test is made in the panel's space because the strip is the panel's child. design_Open isn't
// consulted: a closed strip reaches only from y -500 to -260 there, below the screen.
bool Henna_View::inChooserWindow(Vec2 point) const {
    const Vec2 inPanel = tool_Panel->convertToNodeSpace(convertToWorldSpace(point));
    const Vec2 at = design_Scroll->position();
    const Size view = design_Scroll->viewSize();
    return Rect{at.x, at.y, view.width, view.height}.containsPoint(inPanel);
}

void Henna_View::chooseDesign(int k) {
    stopEffects();
    shell::playEffect("free_roll.mp3");
    design_Thumbs[k]->runAction(bounce(kThumbPressHalf));
    black_Layer->setTexture(numbered(variant_.blackPattern, k));
    black_Layer->setOpacity(255);
    red_Layer->setTexture(numbered(variant_.redPattern, k));
    red_Layer->setOpacity(0);
    // Dimming switches both tools off until the painting and the wash light them again.
    panel_Tools[kLemon]->setOpacity(kDimmedTool);
    panel_Tools[kCloth]->setOpacity(kDimmedTool);
    celebrateAt(body_Sprite->position());
    // Hides the strip without clearing design_Open, so the cone's plate stays down while the cone
    // is in use. paintingDone relies on the flag still being set to close the chooser properly.
    scheduleOnce(
        [this] {
            unschedule("close_Button");
            close_Button->setVisible(false);
            design_Scroll->runAction(actions::moveTo(kStripSeconds, kStripHidden));
            use_Tools[kCone]->runAction(actions::moveTo(kStripSeconds, design(kConeHeldAt)));
        },
        kChosenDelay, "design_Chosen");
    // A new design starts the painting afresh: every mark pending, and the count with them.
    coverage.reset();
    for (Sprite* mark : check_Marks) mark->setOpacity(255);
    resetTexture();
}

// --- touches ----------------------------------------------------------------------------------------

void Henna_View::touchBegan(Vec2 p) {
    last_Point = p;
    if (close_Button->isVisible() && !touch_Lock && close_Button->boundingBox().containsPoint(p)) {
        touch_Lock = true;
        shell::playEffect("tap button 2.mp3");
        unlockLater();
        close_Button->runAction(bounce());
        Change_Tool();
    } else if (!touch_Lock && use_Tools[kCone]->boundingBox().containsPoint(p)) {
        shell::playEffect("pimple pik.mp3");
        // No unlock is scheduled here, unlike for the panel tools: the lock holds for as long as
        // the cone is in hand, and releaseTool or paintingDone lifts it.
        touch_Lock = true;
        active_Tool = kCone;
    }

    for (int i = 1; i <= 3; ++i) {
        Sprite* tool = panel_Tools[i];
        // A lock taken above, or by an earlier tool in this loop, skips the remaining tools, so
        // one touch presses one thing. The lemon plate only bounces here; its halves are picked up
        // further down.
        if (touch_Lock || tool->opacity() != 255 || !tool->boundingBox().containsPoint(p)) continue;
        shell::playEffect("pimple pik.mp3");
        touch_Lock = true;
        unlockLater();
        tool->runAction(bounce());
        if (i == kCloth) active_Tool = kCloth;
        if (i == kCone) Change_Tool();
    }

    // The lemon ignores the touch lock, but only until the wash has begun: taken again then, it would start a
    // second wash. Red reaches its mark one rub before the wash, so a finger lifted there must still find it.
#ifdef BRIDE_OLD_FAULTS  // the liveness tests' own driver puts the old gate back, closed from that mark on
    if (red_Layer->opacity() >= kRedForWash) return;
#endif
    if (wash_Begun) return;
    // The halves' boxes are in plate space, so the touch has to be converted before the
    // comparison.
    const Vec2 onPlate = panel_Tools[kLemon]->convertToNodeSpace(convertToWorldSpace(p));
    for (Sprite* half : lemon_Pieces) {
        if (!half->boundingBox().containsPoint(onPlate)) continue;
        shell::playEffect("pimple pik.mp3");
        active_Tool = kLemon;
        // The held lemon appears under the finger at once, before any move, and the half taken
        // from the plate is hidden until releaseTool or startWash shows it again.
        use_Tools[kLemon]->setPosition(p);
        half->setVisible(false);
    }
}

void Henna_View::touchMoved(Vec2 p) {
    switch (active_Tool) {
        case kCone:
            paintMove(p);
            break;
        case kLemon:
            lemonMove(p);
            break;
        case kCloth:
            wipeMove(p);
            break;
        default:
            break;
    }
}

void Henna_View::touchEnded(Vec2 p) {
    // The chooser can still be open once the wash has begun (the cone's plate opened it again as it left); a
    // design chosen then would dim the cloth for a painting that can no longer be done.
    if (!wash_Begun && tapsChooser(p)) {
        // Thumbnails are placed in the scrolling content, so the scroll offset is taken off: with
        // the content at x -300, a touch 50 into the window falls on content x 350.
        const Vec2 inStrip = design_Scroll->convertToNodeSpace(convertToWorldSpace(p)) - design_Scroll->contentOffset();
        for (int k = 1; k <= kDesigns; ++k)
            if (design_Thumbs[k]->boundingBox().containsPoint(inStrip)) chooseDesign(k);
        // Returns before releaseTool, so a tool in hand when a design is chosen stays in hand.
        return;
    }
    releaseTool();
}

// Lemon and cloth are parked and reappear in the panel. The cone instead glides back to its
// waiting place beside the body, where it can be picked up again without the chooser.
void Henna_View::releaseTool() {
    if (active_Tool == kLemon || active_Tool == kCloth) {
        stopEffects();
        use_Tools[active_Tool]->setPosition(kParked);
        panel_Tools[active_Tool]->setVisible(true);
        for (Sprite* half : lemon_Pieces) half->setVisible(true);
        unlockLater();
    } else if (active_Tool == kCone) {
        use_Tools[kCone]->runAction(actions::moveTo(kToolSeconds, design(kConeHeldAt)));
        unlockLater();
    }
    active_Tool = 0;
}

// The rubbing sound, at most once in every half second of rubbing.
void Henna_View::rubbing() {
    if (rub_Lock) return;
    rub_Lock = true;
    shell::playEffect("soap rub.mp3");
    scheduleOnce([this] { rub_Sound(); }, kRubSoundLock, "rub_Sound");
}

// --- painting ---------------------------------------------------------------------------------------

void Henna_View::paintMove(Vec2 p) {
    // The offset is scaled by the screen fit so that the cone keeps its place beside the finger on
    // other screen shapes.
    const Vec2 fit = designFitScale();
    use_Tools[kCone]->setPosition(p + Vec2{kConeOffset.x * fit.x, kConeOffset.y * fit.y});
    touch_Point = p;
    brush_Box->setScale(kPaintBoxScale * fit.x);
    if (hits(brush_Box, black_Layer)) rubbing();
    // A stroke from a touch-down at the screen's left edge or beyond would smear in from off the skin.
    if (last_Point.x > 0) painter.stroke(last_Point, touch_Point, kStampOffset, brush_Box);
    // Moving the start along makes each stroke join the last: moves to x 110 and 120 after a touch
    // at 100 paint 100 to 110, then 110 to 120. It advances even when the stroke was skipped, so
    // only the stretch from the edge is lost.
    last_Point = touch_Point;
    // Must follow the stroke, which is handed the same box. The painting ends in the middle of a
    // move, as soon as enough points are covered, without waiting for the finger to lift.
    if (coverage.cover(*brush_Box)) paintingDone();
}

void Henna_View::paintingDone() {
    paint_Count = 0;
    // Drops what is left of the skin cover, so the few points that may still be unpainted show the
    // finished design too.
    painter.clear();
    black_Layer->setOpacity(255);
    active_Tool = 0;
    unlockLater();
    use_Tools[kCone]->runAction(actions::moveTo(kToolSeconds, kParked));
    // This can share the plate with the move Change_Tool starts below: that one takes 0.5 seconds
    // to bring the plate up, and this one waits 0.5 seconds before sending it off. If either time
    // changes, the two moves could overlap.
    panel_Tools[kCone]->runAction(actions::seq(
        actions::delay(kToolLeaveDelay), actions::moveTo(kToolSeconds, design({kit::kToolGoneX, kConePanelAt.y}))));
    Sprite* plate = panel_Tools[kLemon];
    plate->runAction(
        actions::seq(actions::delay(kToolLeaveDelay), actions::moveTo(kToolSeconds, design(kLemonPanelAt))));
    // Runs as a separate action because it never ends; put into the sequence with the move, it
    // would have to wait for the plate to arrive.
    plate->runAction(
        actions::repeatForever(actions::animate({numbered(kPanelTool, kLemon), kPlateBlink}, kPlateBlinkFrame)));
    // Choosing a design leaves the chooser open behind the cone; only an open chooser is closed here.
    if (design_Open) Change_Tool();
    plate->setOpacity(255);
    shell::playEffect("free_roll.mp3");
    celebrateAt(body_Sprite->position());
}

// --- lemon and wash -----------------------------------------------------------------------------------

void Henna_View::lemonMove(Vec2 p) {
    use_Tools[kLemon]->setPosition(p);
    lemon_Box->setScale(kLemonBoxScale);
    lemon_Box->setPosition(p);
    if (!hits(lemon_Box, red_Layer)) return;
    rubbing();
    // Tested before the step is added. Red climbs from 0 by 1 with each move that hits the design,
    // so 150 hits bring it to 150 and the 151st starts the wash. By then black has gone from 255
    // to 105.
    if (red_Layer->opacity() >= kRedForWash) {
        startWash();
        return;
    }
    addOpacity(red_Layer, 1);
    addOpacity(black_Layer, -1);
    addOpacity(lemon_Mask, 1);
}

void Henna_View::startWash() {
    // Set first and not cleared again in this class. It stops touchBegan from handing out the
    // lemon and touchEnded from choosing another design.
    wash_Begun = true;
    lemon_Mask->setOpacity(255);
    // Both designs jump to 150, whatever the rubbing left, so the fades below start from known
    // values.
    red_Layer->setOpacity(kWashStart);
    black_Layer->setOpacity(kWashStart);
    stopEffects();
    shell::playEffect("free_roll.mp3");
    celebrateAt(black_Layer->position());
    active_Tool = 0;
    unlockLater();
    for (Sprite* half : lemon_Pieces) half->setVisible(true);
    use_Tools[kLemon]->runAction(actions::moveTo(kToolSeconds, kParked));
    panel_Tools[kLemon]->runAction(actions::seq(
        actions::delay(kToolLeaveDelay), actions::moveTo(kToolSeconds, design({kit::kToolGoneX, kLemonPanelAt.y}))));

    const kit::ShowerSwing swing{.pattern = kShowerFrames, .soundDelay = kShowerSoundDelay};
    shower_Sprite->runAction(kit::showerSwing(
        *shower_Sprite, swing, [this] { playLoop("shower_sound.mp3"); },
        [this] {
            // Ends the looping shower sound started by the first callback; a loop wouldn't stop by
            // itself.
            stopEffects();
            shell::playEffect("free_roll.mp3");
            star_Burst->restart();
        }));
    lemon_Mask->runAction(actions::fadeTo(kWashFadeSeconds, 0));
    // Red takes twice as long as the other layers: when black and the lemon tint are gone after 16
    // seconds, it is about halfway from 150 to 255, and it goes on deepening while the drops are
    // wiped.
    red_Layer->runAction(actions::fadeTo(kRedFadeSeconds, 255));
    black_Layer->runAction(actions::fadeTo(kWashFadeSeconds, 0));

    drops.wash(kDropFadeSeconds);
    drops.startFalling(kFirstFall);
    Sprite* cloth = panel_Tools[kCloth];
    cloth->runAction(actions::seq(actions::delay(kClothDelay), actions::moveTo(kToolSeconds, design(kClothPanelAt))));
    // Lit at once although it arrives later. Until the 17 second delay is over the cloth waits at
    // x 1500, off the screen, so it can't be taken early.
    cloth->setOpacity(255);
}

// --- wiping ---------------------------------------------------------------------------------------------

void Henna_View::wipeMove(Vec2 p) {
    const Vec2 fit = designFitScale();
    // Hidden on the first move rather than on the touch, so a mere tap leaves the cloth lying in
    // the panel.
    panel_Tools[kCloth]->setVisible(false);
    use_Tools[kCloth]->setPosition(p);
    // Painting scales the box by fit.x on both axes; here each axis has its own factor, so the box
    // stretches with the screen.
    brush_Box->setScale(kWipeBoxScale * fit.x, kWipeBoxScale * fit.y);
    brush_Box->setPosition(p);
    // wipe() returns what this move adds to the count. The stage ends once the total passes the
    // threshold, so a few drops may be left for wipingDone to clear.
    wipe_Count += drops.wipe(*brush_Box, kWipe);
    if (wipe_Count > variant_.threshold) wipingDone();
}

void Henna_View::wipingDone() {
    Sprite* cloth = panel_Tools[kCloth];
    cloth->setVisible(true);
    use_Tools[kCloth]->setPosition(kParked);
    active_Tool = 0;
    wipe_Count = 0;
    stopEffects();
    shell::playEffect("free_roll.mp3");
    celebrateAt(body_Sprite->position());
    drops.stopFalling();
    drops.clear();
    cloth->runAction(actions::seq(actions::delay(kToolLeaveDelay),
                                  actions::moveTo(kToolSeconds, design({kit::kToolGoneX, kClothGoneY}))));
    // Dimmed straight away, so the cloth can't be picked up again during the half second before it
    // slides out.
    cloth->setOpacity(kDimmedTool);
    // The activity's way out appears only here, after the last stage.
    done_Button->setVisible(true);
    clean_Burst->restart();
}

// --- table checks -----------------------------------------------------------------------------------------

TableProblems Henna_View::validateVariant(const Variant& v, const AssetCheck& hasAsset) {
    TableProblems problems;
    const std::string who = std::string(v.className) + ": ";
    auto image = [&](const std::string& file) {
        if (!hasAsset(file)) problems.push_back(who + file + " is not in the asset set");
    };
    for (const LayoutRow* row : {&kBackground, &kShower, &kToolPanel, &kClose, &kLemonBox, &kBrushTemplate, &kBrushBox})
        image(row->file);
    for (const char* file : {v.shadowImage, v.skinImage, v.lemonImage, kPlateBlink, kLemonHalf, kMark, kDrop})
        image(file);
    for (int i = 1; i <= 3; ++i) image(numbered(kPanelTool, i)), image(numbered(kUseTool, i));
    for (int k = 1; k <= kDesigns; ++k)
        image(numbered(v.blackPattern, k)), image(numbered(v.redPattern, k)), image(numbered(v.thumbPattern, k));
    // Frames 1 to 27 are written out here, apart from the swing in startWash, so a change in the
    // number of shower pictures has to be made here as well.
    for (const std::string& frame : kit::frameNames(kShowerFrames, 1, 27)) image(frame);
    for (kit::DesignPt at : {v.at.shadow, v.at.skin, v.at.lemon, v.at.design})
        if (!kit::onScreen(vec(at))) problems.push_back(who + "a body layer stands off screen");
    for (int i = 0; i < v.pointCount; ++i)
        if (!kit::onScreen(vec(v.points[i])))
            problems.push_back(who + "check point " + std::to_string(i) + " stands off screen");
    // With 65 points the highest threshold that passes is 64: at 65 a stage would need a 66th
    // point and could never end.
    if (v.threshold < 0 || v.threshold >= v.pointCount)
        problems.push_back(who + "the threshold " + std::to_string(v.threshold) + " cannot be passed with " +
                           std::to_string(v.pointCount) + " check points");
    return problems;
}
