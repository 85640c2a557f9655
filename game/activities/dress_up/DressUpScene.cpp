/*
 * Runs one dress-up activity from a variant table: it builds the bride, the category buttons and
 * one scrolling list per category, then turns touches into page slides, category switches and
 * put-ons. A tap on an unlocked entry goes through tapList to putOn, which stores the look at once
 * and schedules item_move to change the bride's textures after the flight. current_Category and
 * selected_Item are the shared state, and touches stay off during the delay so that item_move
 * finds them as the tap left them. Categories are numbered from 1 in the tables and node arrays,
 * but current_Category and the argument of switchCategory count from 0.
 */
#include "activities/dress_up/DressUpScene.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "action/Action.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeMath.h"
#include "bridge/NativeBridge.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "scene/HueSprite.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"
#include "widget/ScrollView.h"
#include "widget/Slider.h"

using namespace engine;
using kit::vec;
using kit::indexedName;

namespace {

constexpr Vec2 kBackgroundAt{320, 568};
constexpr Vec2 kSparkleStart{384, 512};
constexpr Vec2 kSparkleAt{320, 635};  // where every category's sparkle plays
constexpr float kSparkleGlobalZ = 2000;
constexpr Vec2 kListPanelShownAt{577, 628};  // the makeup's list panel slides in to here
constexpr double kListPanelWait = 0.8;
constexpr double kListPanelSlide = 0.6;
constexpr double kListRunThrough = 2.0;  // a shown list scrolls from its start offset to (0, 0)
// The list panel's slide ends 0.8 + 0.6 = 1.4 seconds after it is started, so the first button
// begins to pulse just after the panel has arrived.
constexpr double kFirstPulseWait = 1.5;
constexpr double kPulseHalf = 0.3;
constexpr float kFirstPulse = 1.1f;
constexpr float kSwitchPulse = 0.9f;
constexpr float kBadgeScale = 0.7f;
constexpr int kFlyingZ = 10;
// Same length as kWearDelay, so the flying copy reaches the bride as item_move changes her
// texture. Change the two together, or the piece shows twice or vanishes for a moment.
constexpr double kFlySeconds = 0.5;
constexpr double kWearDelay = 0.5;  // from a put-on to item_move and touches on
constexpr double kSwitchTouchOff = 0.2;
constexpr float kTapSlop = 10;  // raw units a finger may move and still tap
// Opacity doubles as the "can be tapped" flag for buttons and arrows: the touch code tests for
// exactly 255. A button on another page gets 254, which looks the same but fails that test, so any
// other fade on these sprites would also switch them off.
constexpr int kChoosable = 255;
constexpr int kOtherPage = 254;

// Category pages of the makeup.
constexpr int kPageZ = 90;
constexpr float kPagePitch = 768;  // raw
constexpr float kPageGlobalZ = 30;
// The page index at which the next arrow goes dim. With 0 as the first page, the arrows move over
// indexes 0 to 3.
constexpr int kLastPage = 3;
constexpr Vec2 kNextArrowAt{600, 85};
constexpr Vec2 kPrevArrowAt{40, 85};
constexpr float kArrowScale = 0.7f;
constexpr float kArrowPressed = 0.6f;
constexpr double kArrowPressHalf = 0.2;
constexpr float kArrowGlobalZ = 300;
constexpr int kArrowOff = 150;
constexpr double kPageSlide = 0.5;

// Swings between factor times the design scale and the design scale itself, 0.6 seconds a round.
// At a design scale of 2, factor 1.1 gives 2.2 and back to 2. It never ends by itself;
// switchCategory stops it with stopAllActions.
ActionPtr pulseForever(float factor) {
    const float s = designScale();
    return actions::repeatForever(
        actions::seq(actions::scaleTo(kPulseHalf, factor * s), actions::scaleTo(kPulseHalf, s)));
}

// A node's bounding box in the space of `space` (both in the same scene).
Rect boxIn(const Node& node, const Node& space) {
    // Going through world space gives a box that is right even when the node hangs under a page
    // layer that has slid. Only two opposite corners are converted, which suits nodes that are not
    // rotated; min and abs keep the size positive if an axis is mirrored.
    const Rect world = node.worldBoundingBox();
    const Vec2 a = space.convertToNodeSpace(world.origin);
    const Vec2 b = space.convertToNodeSpace(world.origin + Vec2{world.size.width, world.size.height});
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

// variant_ is a reference, so the table passed in must outlive the scene.
DressUpScene::DressUpScene(const ActivityRow& row, const dress::Variant& variant)
    : ActivityFrame(row), variant_(variant) {
    scene_State.add("current_Category", current_Category);
    scene_State.add("selected_Item", selected_Item);
    // Only the categories this variant has are registered. The names count from 1 and the array
    // from 0: category 1 is stored in visited_Categories[0].
    for (int c = 1; c <= variant_.count(); ++c)
        scene_State.add(indexedName("visited_Categories", c), visited_Categories[size_t(c - 1)]);
    scene_State.add("pending_Item", pending_Item);
    scene_State.add("pending_Category", pending_Category);
    scene_State.add("page_Index", page_Index);
}

DressUpScene::~DressUpScene() = default;

// ---- building the scene ------------------------------------------------------------------------------

void DressUpScene::addContent() {
    // The order matters: pages come before the categories because page layers are the parents of
    // their buttons, and addPanels comes before them because the lists hang in list_Panel.
    // showFirstCategory needs the list and button of category 1.
    background = kit::addSprite(*this, {.name = "background", .file = variant_.background, .at = kBackgroundAt});
    if (!variant_.buttonPage.empty()) addPages();

    sparkle_Burst = addChild(ParticleSystem::create("earings.plist"));
    sparkle_Burst->setName("sparkle_Burst");
    sparkle_Burst->setPosition(designPoint(kSparkleStart.x, kSparkleStart.y));
    sparkle_Burst->setScale(designScale());
    // Kept still until item_move moves it to kSparkleAt and restarts it.
    sparkle_Burst->stop();
    sparkle_Burst->setGlobalZOrder(kSparkleGlobalZ);

    addBride();
    addPanels();
    for (int c = 1; c <= variant_.count(); ++c) addCategory(c);
    showFirstCategory();
}

// Lays the page layers side by side in one container, so that tapArrow can slide them all by
// moving the container alone. The previous arrow starts dim because page_Index starts at 0.
void DressUpScene::addPages() {
    page_Container = addChild(Layer::create(), kPageZ);
    page_Container->setName("page_Container");
    for (int i = 0; i < kPages; ++i) {
        Layer* page = page_Container->addChild(Layer::create());
        page->setName(indexedName("page_Layers", i));
        page->setPosition(designPoint(kPagePitch * float(i), 1));
        kit::applyScale(*page, kit::Scale::Fitted, 1);
        page->setGlobalZOrder(kPageGlobalZ);
        page_Layers[i] = page;
    }
    const kit::LayoutRow arrow{.file = "LevelDone_next.png", .scale = kit::Scale::Design, .factor = kArrowScale};
    kit::LayoutRow next = arrow, prev = arrow;
    next.name = "next_Arrow", next.at = kNextArrowAt;
    prev.name = "prev_Arrow", prev.at = kPrevArrowAt, prev.opacity = kArrowOff;
    next_Arrow = kit::addSprite(*this, next);
    prev_Arrow = kit::addSprite(*this, prev);
    prev_Arrow->setFlippedX(true);
    for (Sprite* a : {next_Arrow, prev_Arrow}) a->setGlobalZOrder(kArrowGlobalZ);
}

// The bride's layers in table order, each showing the look state as earlier activities left it.
void DressUpScene::addBride() {
    character_Layer = addChild(Layer::create());
    character_Layer->setName("character_Layer");
    // Counts every table row, not just the plain ones, so a plain layer's name gives its place in
    // the table: a plain third row gets index 3 even after two category rows.
    int n = 0;
    for (const dress::BrideLayer& l : variant_.layers) {
        ++n;
        const std::string file = l.from ? kit::numbered(l.pattern, *l.from) : l.pattern;
        Sprite* s = nullptr;
        // Only hue layers are entered in body_Layers, which putOn and item_move use without a null
        // test, so a table row with the Category role must also have hue set.
        if (l.hue) {
            HueSprite* h = character_Layer->addChild(HueSprite::create(file));
            h->setScale(designScale());
            if (l.tint) h->setHue(dress::hueAngle(*l.tint));
            if (l.role == dress::BrideLayer::Category) body_Layers[l.category] = h;
            s = h;
        } else {
            s = character_Layer->addChild(Sprite::create(file));
            kit::applyScale(*s, kit::Scale::Fitted, 1);
        }
        s->setPosition(designPoint(l.at.x, l.at.y));
        switch (l.role) {
            case dress::BrideLayer::Category:
                s->setName(indexedName("body_Layers", l.category));
                break;
            case dress::BrideLayer::BackHair:
                s->setName("back_Hair");
                back_Hair = s;
                break;
            case dress::BrideLayer::Plain:
                s->setName(indexedName("bride_Layers", n));
                break;
        }
    }
}

void DressUpScene::addPanels() {
    second_Panel = kit::addSprite(*this, variant_.secondPanel);
    list_Panel = kit::addSprite(*this, variant_.listPanel);
    if (variant_.listPanelSlidesIn)
        list_Panel->runAction(actions::seq(
            actions::delay(kListPanelWait),
            actions::ease(actions::moveTo(kListPanelSlide, designPoint(kListPanelShownAt.x, kListPanelShownAt.y)),
                          Ease::BackIn)));
}

// Category c: its button, and its list of entries with their lock badges.
void DressUpScene::addCategory(int c) {
    // Entries run from 0 to items.count inclusive, so a category with 5 items has 6 thumbnails.
    // Entry 0 is the close picture that takes the piece off; the others use numbered thumbnails.
    const dress::CategoryRow& r = row(c);
    Node& buttonParent =
        variant_.buttonPage.empty() ? static_cast<Node&>(*this) : *page_Layers[variant_.buttonPage[size_t(c - 1)]];
    const std::string buttonName = indexedName("category_Buttons", c), buttonFile = kit::buttonImage(r.items);
    Sprite* button = kit::addSprite(
        buttonParent,
        {.name = buttonName.c_str(), .file = buttonFile.c_str(), .at = vec(r.items.button), .z = variant_.buttonZ});
    // The makeup's buttons can be chosen only while their page is in view.
    if (!variant_.buttonPage.empty() && variant_.buttonPage[size_t(c - 1)] != 0) button->setOpacity(kOtherPage);
    category_Buttons[c] = button;

    const dress::ListGeometry& g = variant_.list;
    ScrollView* list = list_Panel->addChild(ScrollView::create(g.view));
    list->setName(indexedName("item_Lists", c));
    item_Lists[c] = list;
    for (int j = 0; j <= r.items.count; ++j) {
        const std::string file = j == 0 ? std::string("btn_Colse.png") : kit::numbered(variant_.thumbPattern, c, j);
        Sprite* thumb = list->addContent(Sprite::create(file));
        thumb->setName(indexedName("item_Thumbs", c, j));
        item_Thumbs[c][j] = thumb;
        Sprite* badge = thumb->addChild(Sprite::create("video_Btn.png"));
        badge->setName(indexedName("lock_Badges", c, j));
        const Size size = thumb->contentSize();
        badge->setPosition(size.width / 2, size.height / 2);
        badge->setScale(kBadgeScale);
        // Visibility is more than looks here: tapList reads it to choose between the rewarded
        // video and putOn.
        badge->setVisible(isLocked(c, j));
        lock_Badges[c][j] = badge;
    }
    // Must come before startOffset, which works from the content size set here.
    layOutList(c);
    list->setDirection(g.horizontal ? ScrollView::Direction::Horizontal : ScrollView::Direction::Vertical);
    // Lists are hidden by standing elsewhere in the panel, not by being made invisible, so showing
    // one means moving it to variant_.list.shown.
    list->setPosition(g.hiddenAtStart);
    list->setContentOffset(startOffset(c));
    list->setScale(designScale());
}

// step means different things by direction. In a row it is the distance from one left edge to the
// next: with first 10 and step 100, entry 2 starts at 210, whatever the widths. In a column it is
// the gap added after each entry's own height. Half the size is added because positions are taken
// at the sprite's middle.
void DressUpScene::layOutList(int c) {
    const dress::ListGeometry& g = variant_.list;
    const int count = row(c).items.count;
    float y = g.first;
    for (int j = 0; j <= count; ++j) {
        Sprite* thumb = item_Thumbs[c][j];
        const Size size = thumb->contentSize();
        if (g.horizontal) {
            thumb->setPosition(g.first + g.step * float(j) + size.width / 2, g.rowY[size_t(c - 1)]);
        } else {
            thumb->setPosition(g.across, y + size.height / 2);
            y += size.height + g.step;
        }
    }
    // Entry 1 stands for the usual item size, as entry 0 is the close picture; a category without
    // items falls back to entry 0.
    const Size first = item_Thumbs[c][std::min(1, count)]->contentSize();
    // A row never scrolls up or down: at least the view's height keeps its entries at their row heights
    // (content lower than the view would be lifted to the view's top).
    item_Lists[c]->setContentSize(g.horizontal
                                      ? Size{g.first + g.step * float(count + 1), std::max(first.height, g.view.height)}
                                      : Size{first.width, y});
}

// Top of a vertical list, right end of a horizontal one: a shown list runs through once from here.
Vec2 DressUpScene::startOffset(int c) const {
    // The offset is minus the part of the content that does not fit: 900 of content in a view of
    // 400 gives -500, and scrolling to 0 then passes over the whole list.
    const ScrollView* list = item_Lists[c];
    const Size content = list->scrollContentSize(), view = list->viewSize();
    return variant_.list.horizontal ? Vec2{-(content.width - view.width), 0} : Vec2{0, -(content.height - view.height)};
}

// The stored flag means "unlocked", hence the negation. Keys number entries from 1, so entry 0
// uses number 1 and entry 3 uses number 4; code that unlocks an entry has to use the same shift.
bool DressUpScene::isLocked(int c, int j) const {
    return !NativeBridge::GetUserDefaultBool(keys::itemLock(variant_.lockKey, c, j + 1));
}

// Category 1 is shown without switchCategory, so no sound is played and no touches are blocked.
// The delayed pulse runs on the button itself, so switching away within the first 1.5 seconds
// cancels it before it starts.
void DressUpScene::showFirstCategory() {
    ScrollView* list = item_Lists[1];
    list->setPosition(variant_.list.shown);
    list->setContentOffset(startOffset(1));
    list->setContentOffset({0, 0}, kListRunThrough);
    Sprite* button = category_Buttons[1];
    button->runAction(actions::seq(actions::delay(kFirstPulseWait),
                                   actions::callback([button] { button->runAction(pulseForever(kFirstPulse)); })));
}

void DressUpScene::begin() { addColourPanel(); }

// ---- touches -----------------------------------------------------------------------------------------

void DressUpScene::touchBegan(Vec2 point) {
    // Kept for touchEnded, which tells a tap from a scroll by the distance moved. Arrows answer
    // here, on the press, without waiting for the finger to lift.
    touch_Start = point;
    if (page_Container) tapArrow(point);
}

void DressUpScene::touchEnded(Vec2 point) {
    // The list is asked first, and a still tap inside its view ends here even if it hits no entry.
    // The slop test guards only the list: a button answers wherever the finger lifts on it, even
    // after a drag.
    if (point.distance(touch_Start) < kTapSlop && tapList(point)) return;
    for (int k = 0; k < variant_.count(); ++k) {
        if (k == current_Category) continue;
        Sprite* button = category_Buttons[k + 1];
        if (button->opacity() == kChoosable && boxIn(*button, *this).containsPoint(point)) {
            switchCategory(k);
            return;
        }
    }
}

bool DressUpScene::tapList(Vec2 point) {
    const int c = current_Category + 1;
    ScrollView* list = item_Lists[c];
    const Vec2 world = convertToWorldSpace(point);
    const Vec2 inPanel = list_Panel->convertToNodeSpace(world);
    const Rect view(list->position().x, list->position().y, list->viewSize().width, list->viewSize().height);
    if (!view.containsPoint(inPanel)) return false;
    // Thumbnails are placed in content coordinates, so the scroll offset is taken off: a touch at
    // x 50 in a list scrolled to -200 is at 250 in the content.
    const Vec2 q = list->convertToNodeSpace(world) - list->contentOffset();
    for (int j = 0; j <= row(c).items.count; ++j) {
        // Tapping the entry already selected does nothing, but the tap still counts as used.
        if (j == selected_Item || !item_Thumbs[c][j]->boundingBox().containsPoint(q)) continue;
        if (lock_Badges[c][j]->isVisible())
            showRewardAd(j);
        else
            putOn(j, point);
    }
    return true;
}

void DressUpScene::tapArrow(Vec2 point) {
    // The slide's target is worked out from the container's present position, so a second tap
    // during a slide would leave the pages between two stops.
    if (page_Container->numberOfRunningActions() > 0) return;
    const bool next = next_Arrow->boundingBox().containsPoint(point) && next_Arrow->opacity() == kChoosable;
    const bool prev = !next && prev_Arrow->boundingBox().containsPoint(point) && prev_Arrow->opacity() == kChoosable;
    if (!next && !prev) return;
    Sprite* pressed = next ? next_Arrow : prev_Arrow;
    Sprite* other = next ? prev_Arrow : next_Arrow;
    shell::playEffect("tap button 2.mp3");
    page_Index += next ? 1 : -1;
    // Leaving a page always makes the opposite direction possible, so the other arrow is lit
    // again. The pressed one is dimmed below only when page_Index reaches its end, 3 for next or 0
    // for previous.
    other->setOpacity(kChoosable);
    const float s = designScale();
    pressed->runAction(actions::seq(actions::scaleTo(kArrowPressHalf, kArrowPressed * s),
                                    actions::scaleTo(kArrowPressHalf, kArrowScale * s)));
    const float x = page_Container->position().x + (next ? -kPagePitch : kPagePitch);
    page_Container->runAction(actions::moveTo(kPageSlide, {x, 0}));
    if (page_Index == (next ? kLastPage : 0)) pressed->setOpacity(kArrowOff);
    layer_opacity();
}

// Has to run after each change of page_Index, or touchEnded would still accept buttons of the page
// that slid away. Variants without pages return early and keep their buttons choosable.
void DressUpScene::layer_opacity() {
    if (variant_.buttonPage.empty()) return;
    for (int c = 1; c <= variant_.count(); ++c)
        category_Buttons[c]->setOpacity(variant_.buttonPage[size_t(c - 1)] == page_Index ? kChoosable : kOtherPage);
}

// ---- putting on and switching ------------------------------------------------------------------------

void DressUpScene::putOn(int j, Vec2 point) {
    const int c = current_Category + 1;
    const dress::CategoryRow& r = row(c);
    item_Thumbs[c][j]->runAction(shell::fittedBounce());
    selected_Item = j;
    // The stored look changes at the tap, while the bride's texture waits for item_move.
    storeLook(c, j);
    shell::playEffect("object put in bin.mp3");
    if (j >= 1) {
        // Entry 0 has no piece to fly, so only real items get a copy. It grows from nothing at the
        // finger to full size at the body layer, then removes itself.
        Sprite* copy = addChild(Sprite::create(kit::variantImage(r.items, j)), kFlyingZ);
        copy->setPosition(point);
        copy->setScale(0);
        copy->runAction(actions::seq(actions::together(actions::moveTo(kFlySeconds, body_Layers[c]->position()),
                                                       actions::scaleTo(kFlySeconds, designScale())),
                                     actions::callback([copy] { copy->setPosition(kit::kParked); }),
                                     actions::removeSelf()));
    }
    scheduleOnce([this] { item_move(); }, kWearDelay, "item_move");
    // With touches off, no other put-on or category switch can change what item_move reads when it
    // runs kWearDelay later.
    set_touch_off();
    scheduleOnce([this] { set_touch_on(); }, kWearDelay, "set_touch_on");
}

// A scene left within the wearing delay (the back key) must not keep half of a put-on: the partners
// still worn, or a shared piece whose two colours disagree. item_move then only shows what is stored.
void DressUpScene::storeLook(int c, int j) {
    const dress::CategoryRow& r = row(c);
    *r.look = j;
    // Wearing one piece of an exclusive group takes off the rest. Entry 0 clears the partners too,
    // and outside a group the loop has nothing to do.
    for (int k : partnersOf(c)) *row(k).look = 0;
    // A new piece starts untinted, in the other jewellery scene too.
    *r.colour = 0;
    // The mirror is optional: only a row whose colour is shared with another scene has one.
    if (r.mirror) *r.mirror = 0;
}

// With a group of 2, 3 and 5, category 3 gives 2 and 5, while category 1 gives an empty list.
// storeLook and item_move both use this, so the stored look and the shown one drop the same
// partners.
std::vector<int> DressUpScene::partnersOf(int c) const {
    const auto& group = variant_.exclusive;
    std::vector<int> others;
    if (std::find(group.begin(), group.end(), c) == group.end()) return others;
    std::copy_if(group.begin(), group.end(), std::back_inserter(others), [c](int k) { return k != c; });
    return others;
}

void DressUpScene::item_move() {
    const int c = current_Category + 1;
    // Taking a piece off counts as a visit too, so a category can be finished with entry 0.
    visited_Categories[size_t(c - 1)] = true;
    if (selected_Item >= 1) {
        shell::playEffect("particle 1.mp3");
        sparkle_Burst->setPosition(designPoint(kSparkleAt.x, kSparkleAt.y));
        sparkle_Burst->restart();
        rendum_Sound();
    }
    for (int k : partnersOf(c)) body_Layers[k]->setTexture(kit::variantImage(row(k).items, 0));
    body_Layers[c]->setTexture(kit::variantImage(row(c).items, selected_Item));
    // The back hair follows the chosen hairstyle by number, including 0, so its pattern needs a
    // picture for the bare entry as well.
    if (c == variant_.backHairCategory) back_Hair->setTexture(kit::numbered(variant_.backHairPattern, selected_Item));
    colour_Slider->setValue(0);

    // Only the first count() flags are tested, since the array has room for more categories than a
    // variant may use. The visibility test makes the sound and burst play once, when the button
    // first appears.
    const bool allDressed = std::all_of(visited_Categories.begin(), visited_Categories.begin() + variant_.count(),
                                        [](bool v) { return v; });
    if (allDressed && !done_Button->isVisible()) {
        shell::playEffect("particle 2.mp3");
        done_Button->setVisible(true);
        clean_Burst->restart();
    }
}

void DressUpScene::switchCategory(int k) {
    shell::playEffect("object tap sparkle.mp3");
    // Stops the endless pulse, or the first category's pulse still waiting to start. It must run
    // before current_Category changes, or the wrong button would be stopped.
    category_Buttons[current_Category + 1]->stopAllActions();
    category_Buttons[k + 1]->runAction(pulseForever(kSwitchPulse));
    item_Lists[current_Category + 1]->setPosition(variant_.list.hiddenAway);
    current_Category = k;
    selected_Item = 0;
    ScrollView* list = item_Lists[k + 1];
    // Jumps to the start offset first, then scrolls to 0 over two seconds, so each visit runs
    // through the list again from the same end.
    list->setContentOffset(startOffset(k + 1));
    list->setContentOffset({0, 0}, kListRunThrough);
    list->setPosition(variant_.list.shown);
    // Restores the tint stored for the new category. current_Category already names it, so code
    // that reacts to the slider's change applies the colour to the right one.
    colour_Slider->setValue(*row(k + 1).colour);
    set_touch_off();
    scheduleOnce([this] { set_touch_on(); }, kSwitchTouchOff, "set_touch_on");
}

// Dispatch is switched through the shell and stays off until switched on again, so each call in
// putOn and switchCategory is paired with a scheduled set_touch_on.
void DressUpScene::set_touch_off() { shell::setTouchDispatch(false); }
void DressUpScene::set_touch_on() { shell::setTouchDispatch(true); }

// ---- the three scenes --------------------------------------------------------------------------------

Makup_up::Makup_up(const ActivityRow& row) : DressUpScene(row, dress::makeupVariant()) {}
std::unique_ptr<Scene> Makup_up::createScene(const ActivityRow& row) { return shell::makeScene<Makup_up>(row); }
// Checks the same table the constructor uses, with hasAsset to test for its pictures; the word
// passed along names the variant. It needs no scene, so the table can be checked before one is
// built.
TableProblems Makup_up::validate(const AssetCheck& hasAsset) {
    return dress::validateVariant(dress::makeupVariant(), "makeup", hasAsset);
}

// Despite its name, this class runs the jewellery: what a scene shows is decided by the variant
// passed here.
Garment_View::Garment_View(const ActivityRow& row) : DressUpScene(row, dress::garmentVariant()) {}
std::unique_ptr<Scene> Garment_View::createScene(const ActivityRow& row) { return shell::makeScene<Garment_View>(row); }
TableProblems Garment_View::validate(const AssetCheck& hasAsset) {
    return dress::validateVariant(dress::garmentVariant(), "jewellery", hasAsset);
}

Dressup_View::Dressup_View(const ActivityRow& row) : DressUpScene(row, dress::dressupVariant()) {}
std::unique_ptr<Scene> Dressup_View::createScene(const ActivityRow& row) { return shell::makeScene<Dressup_View>(row); }
// A new variant needs the same three parts: a constructor that passes its table, a createScene and
// a validate on that same table.
TableProblems Dressup_View::validate(const AssetCheck& hasAsset) {
    return dress::validateVariant(dress::dressupVariant(), "dress-up", hasAsset);
}
