/*
 * Builds the garland scene from one table of ornaments and lets taps step through it.
 * ornamentRows() feeds the sprites made in addContent, the variant choice in tapButton and the
 * checks in validate, so an ornament's images and button are changed in that table. A touch runs
 * from touchBegan to tapButton, which swaps one texture, records the change and holds touch_Lock
 * for half a second. When the third ornament gets its first change, tapButton calls celebrate,
 * which runs once and leaves the buttons working.
 */
#include "activities/hair_garland/Gajra_View.h"

#include <string>

#include "activities/hair_garland/GajraPositions.h"
#include "activities/kit/Layout.h"
#include "activities/kit/NodeMath.h"
#include "core/Globals.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/SettingPanel.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;
using kit::vec;
using kit::LayoutRow;

namespace {

constexpr Vec2 kOrnamentPosition = vec(gajra::kOrnamentAt);
constexpr Vec2 kBodyPosition = vec(gajra::kBodyAt);
constexpr float kSparkleGlobalZ = 2000;
constexpr double kBackgroundWait = 2.0;
constexpr double kBackgroundFrame = 0.3;
constexpr double kTouchLockSeconds = 0.5;

// Starts on picture 2, which is also the last entry of kBackgroundFrames, so the waiting picture
// and the end of the animation match.
const LayoutRow kBackground{.name = "background", .file = "Gajra_BG_Animation_2.png", .at = vec(gajra::kBackgroundAt)};
const LayoutRow kCharacter{.name = "character", .file = "Gajra_Charater.png", .at = kBodyPosition};
const LayoutRow kHairMiddle{.name = "hair_Middle", .file = "Hair_Middel.png", .at = kBodyPosition};
const std::vector<std::string> kBackgroundFrames{"Gajra_BG_Animation_1.png", "Gajra_BG_Animation_2.png",
                                                 "Gajra_BG_Animation_1.png", "Gajra_BG_Animation_2.png"};

}  // namespace

// Row order matters: the row of category k must stand at index k - 1, because addContent and
// tapButton look rows up by position while the buttons are stored by category.
const std::vector<kit::CatalogueRow>& Gajra_View::ornamentRows() {
    // Variants each ornament cycles through (1..count; 0 is the starting image), and its button.
    static const std::vector<kit::CatalogueRow> rows = {
        {.category = 1,
         .count = 15,
         .itemPattern = "Gajra_Item_%d_%d.png",
         .buttonPattern = "Gajra_Btn_%d.png",
         .button = {570, 655}},
        {.category = 2,
         .count = 8,
         .itemPattern = "Gajra_Item_%d_%d.png",
         .buttonPattern = "Gajra_Btn_%d.png",
         .button = {570, 360}},
        {.category = 3,
         .count = 15,
         .itemPattern = "Gajra_Item_%d_%d.png",
         .buttonPattern = "Gajra_Btn_%d.png",
         .button = {570, 215}},
    };
    return rows;
}

// Registers the values that change during play with scene_State; addContent resets it as its last
// step, after the sprites exist.
Gajra_View::Gajra_View(const ActivityRow& row) : ActivityFrame(row) {
    scene_State.addEach("variant", variant);
    scene_State.addEach("changed", changed);
    scene_State.add("finished", finished);
}

std::unique_ptr<Scene> Gajra_View::createScene(const ActivityRow& row) { return shell::makeScene<Gajra_View>(row); }

// Background, bride and ornaments; the hair middle sits over ornament 2 and under ornaments 1 and 3.
void Gajra_View::addContent() {
    const auto& rows = ornamentRows();
    // Image 0 is the starting look. No row here sets a z, so the order of the addOrnament calls
    // below decides what covers what.
    auto addOrnament = [this, &rows](int k) {
        const std::string name = kit::indexedName("ornaments", k), file = kit::variantImage(rows[size_t(k - 1)], 0);
        ornaments[k] = kit::addSprite(*this, {.name = name.c_str(), .file = file.c_str(), .at = kOrnamentPosition});
    };

    background = kit::addSprite(*this, kBackground);
    background->runAction(actions::repeatForever(
        actions::seq(actions::delay(kBackgroundWait), actions::animate(kBackgroundFrames, kBackgroundFrame))));
    character = kit::addSprite(*this, kCharacter);
    addOrnament(2);
    hair_Middle = kit::addSprite(*this, kHairMiddle);
    addOrnament(1);
    addOrnament(3);
    // The category is used directly as the index into buttons, so it has to stay within
    // 1..kOrnaments.
    for (const kit::CatalogueRow& row : rows) {
        const std::string name = kit::indexedName("buttons", row.category), file = kit::buttonImage(row);
        buttons[row.category] =
            kit::addSprite(*this, {.name = name.c_str(), .file = file.c_str(), .at = {row.button.x, row.button.y}});
    }

    // Drawn above everything, the settings panel included.
    sparkle = addSparkle();
    sparkle->setGlobalZOrder(kSparkleGlobalZ);
    scene_State.reset();
}

// The lock is tested inside the loop, not before it: tapButton sets it, so the next pass returns
// and one touch can't step two ornaments even where their button boxes overlap.
void Gajra_View::touchBegan(Vec2 point) {
    for (int k = 1; k <= kOrnaments; ++k) {
        if (touch_Lock) return;
        if (buttons[k]->boundingBox().containsPoint(point)) tapButton(k);
    }
}

void Gajra_View::tapButton(int k) {
    touch_Lock = true;
    shell::playEffect("object put in bin.mp3");
    buttons[k]->runAction(shell::pressBounce());

    const kit::CatalogueRow& row = ornamentRows()[size_t(k - 1)];
    int& v = variant[size_t(k - 1)];
    // By the table, ornament 2 cycles through 1..8, so the starting image 0 is shown only until
    // its first tap.
    v = kit::nextVariant(row, v);
    // Stays set from here on, so repeated taps count once: tapping buttons 1, 1 and 2 still leaves
    // changed[2] false, and the celebration waits for button 3.
    changed[size_t(k - 1)] = true;
    ornaments[k]->setTexture(kit::variantImage(row, v));

    // The new voice cuts the bin sound short.
    Director::get().audio().stopAllEffects();
    rendum_Sound();
    shell::playEffect("particle 1.mp3");
    sparkle->setPosition(ornaments[k]->position());
    sparkle->restart();

    // Without the finished test, a tap made after the third ornament has changed would open the
    // settings panel again.
    if (changed[0] && changed[1] && changed[2] && !finished) celebrate();
    scheduleOnce([this] { touch_True(); }, kTouchLockSeconds, "touch_True");
}

void Gajra_View::celebrate() {
    shell::playEffect("particle 2.mp3");
    finished = true;
    finishEffect()->restart();
    settingsPanel()->penal_open();
}

void Gajra_View::touch_True() { unlockTouch(); }

// Static, so the tables can be checked without building a scene. It gathers the problems it finds
// instead of stopping at the first; an empty result means none were found.
TableProblems Gajra_View::validate(const AssetCheck& hasAsset) {
    TableProblems problems;
    std::vector<std::string> files = kit::catalogueImages(ornamentRows());
    for (const LayoutRow* row : {&kBackground, &kCharacter, &kHairMiddle}) files.push_back(row->file);
    files.insert(files.end(), kBackgroundFrames.begin(), kBackgroundFrames.end());
    for (const std::string& file : files)
        if (!hasAsset(file)) problems.push_back("hair garland: " + file + " is not in the asset set");
    for (const kit::CatalogueRow& row : ornamentRows())
        if (!kit::onScreen({row.button.x, row.button.y}))
            problems.push_back("hair garland: button " + std::to_string(row.category) + " stands off screen");
    // addContent reads rows 0 to kOrnaments - 1 without a bounds check, so a shorter table would
    // be read past its end.
    if (int(ornamentRows().size()) != kOrnaments) problems.push_back("hair garland: not one row per ornament");
    return problems;
}
