#include "activities/face_spa/Spa_View.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "action/Action.h"
#include "activities/face_spa/SpaTables.h"
#include "app/Globals.h"
#include "bridge/NativeBridge.h"
#include "render/RenderTexture.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"
#include "widget/ParticleSystem.h"

using namespace engine;
using spa::kParked;

namespace {

enum class Basis { Fitted, Design, One };

// One sprite of the layout, in creation order; `slot` or `pair`[index] receives it.
struct SpriteRow {
    const char* name;
    const char* file;
    Vec2 at;
    Basis basis;
    float factor;
    int z;
    Sprite* Spa_View::*slot;
    std::array<Sprite*, 2> Spa_View::*pair;
    int index;
    bool hidden;
    int opacity;
};

std::string indexed(const char* member, int i) { return std::string(member) + "[" + std::to_string(i) + "]"; }

std::string numbered(const char* pattern, int n) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, n);
    return file;
}

void applyScale(Node& node, Basis basis, float factor) {
    if (basis == Basis::Fitted) node.setScale(factor * designFitScale().x, factor * designFitScale().y);
    else if (basis == Basis::Design) node.setScale(factor * designScale());
    else node.setScale(factor);
}

constexpr Vec2 kScreenMiddle{320, 568};
constexpr Vec2 kFace{320, 570};
constexpr Vec2 kPanelAt{320, -90};
constexpr Vec2 kItem2DetailAt{132, 116};
constexpr Vec2 kMaskDetailAt{86, 73};
constexpr Vec2 kBrushTemplateAt{100, 100000};
constexpr float kBrushTemplateScale = 0.8f;
constexpr int kBrushTemplateZ = -500;
constexpr int kBrushBoxZ = -300;
constexpr int kStarZ = 100;
constexpr int kHandZ = 2;
constexpr int kTowelZ = 2;
constexpr int kHeldZ = 20;
constexpr float kMarkScale = 0.3f;
constexpr int kMarkZ = -1;
constexpr int kDropZ = 1;
constexpr float kPluckedScale = 0.8f;
constexpr int kPluckedZ = 30;
constexpr float kSteamGlobalZ = 49;
constexpr int kRemoverFrames = 9;
constexpr Vec2 kMaskAt{322, 794};
constexpr int kPickerZ = 100;
constexpr Color4B kPickerDim{10, 10, 10, 210};
constexpr float kThumbColumns[3] = {143, 323, 498};
constexpr float kThumbRows[3] = {870, 652, 406};

}  // namespace

Spa_View::Spa_View() : ActivityFrame(kLevel) {}

Spa_View::~Spa_View() {
    // A picker left open (back key) must not leave the next scene thinking a popup is up.
    if (picker_Open) isPopupOpen = false;
}

std::unique_ptr<Scene> Spa_View::createScene() { return shell::makeScene<Spa_View>(); }

bool Spa_View::init() {
    stopEffects();
    addTouchListener();
    // A stale flag from a scene left with its popup open would route every touch to a missing picker.
    isPopupOpen = false;

    addLayout();
    addTools();
    addPointsAndShower();

    use_Tools[9]->runAction(actions::repeatForever(actions::animate(
        [] {
            std::vector<std::string> frames;
            for (int n = 1; n <= kRemoverFrames; ++n) frames.push_back(numbered("Spa_use_item_9_%d.png", n));
            return frames;
        }(),
        spa::kRemoverFrame)));

    addFinishEffect();
    addDoneButton();
    done_Button->runAction(actions::repeatForever(
        actions::seq(actions::scaleTo(spa::kDonePulseHalf, spa::kDoneSquash * designScale()),
                     actions::scaleTo(spa::kDonePulseHalf, designScale()))));

    spa_Step = 1;
    scheduleOnce([this] { Eye_Blink_Fanction(); }, spa::kFirstEntryDelay, "Entery_Effect");
    scheduleOnce([this] { Item_Action(); }, spa::kFirstEntryDelay, "Item_Action");

    addSettingsPanel();
    addBottomFiller();
    return true;
}

// Background, face layers, towel, mask and paint texture, in drawing order.
void Spa_View::addLayout() {
    using S = Spa_View;
    const std::vector<SpriteRow> rows = {
        {"background", "Spa_Bg.jpg", kScreenMiddle, Basis::Fitted, 1, 0, &S::background, nullptr, 0, false, 255},
        {"hair_Back", "Spa_Hair_Back.png", kFace, Basis::Fitted, 1, 0, &S::hair_Back, nullptr, 0, false, 255},
        {"eye_Whites", "Spa_Eye_Whit_Part.png", kFace, Basis::Fitted, 1, 0, &S::eye_Whites, nullptr, 0, false, 255},
        {"eye_Balls", "Spa_Eye_Ball.png", kFace, Basis::Fitted, 1, 0, &S::eye_Balls, nullptr, 0, false, 255},
        {"char_Sprite", "spa_char.png", kFace, Basis::Fitted, 1, 0, &S::char_Sprite, nullptr, 0, false, 255},
        {"closed_Eyes", "Spa_Eye_Blink.png", kFace, Basis::Fitted, 1, 0, &S::closed_Eyes, nullptr, 0, true, 255},
        {"dirt_Layers[0]", "Dirt_1.png", {324, 800}, Basis::Fitted, 1, 0, nullptr, &S::dirt_Layers, 0, false, 255},
        {"dirt_Layers[1]", "Dirt_2.png", {324, 800}, Basis::Fitted, 1, 0, nullptr, &S::dirt_Layers, 1, false, 255},
        {"hair_Front", "Spa_Hair_Front.png", kFace, Basis::Fitted, 1, 0, &S::hair_Front, nullptr, 0, false, 255},
        {"eye_Shadows[0]", "Left_eye_sedow.png", {226, 749}, Basis::Fitted, 1, 0, nullptr, &S::eye_Shadows, 0,
         false, 255},
        {"eye_Shadows[1]", "Rigth_eye_Sedow.png", {398, 748}, Basis::Fitted, 1, 0, nullptr, &S::eye_Shadows, 1,
         false, 255},
        {"brow_Hairs[0]", "Spa_Eye_Brow_Hair_L.png", {230, 835}, Basis::Fitted, 1, 0, nullptr, &S::brow_Hairs, 0,
         false, 255},
        {"brow_Hairs[1]", "Spa_Eye_Brow_Hair_R.png", {397, 831}, Basis::Fitted, 1, 0, nullptr, &S::brow_Hairs, 1,
         false, 255},
        {"towel_Sprite", "Spa_Towal_1.png", {320, 940}, Basis::Fitted, 1, kTowelZ, &S::towel_Sprite, nullptr, 0,
         true, 255},
        {"face_Mask", "mask_1.png", kMaskAt, Basis::Design, 1, 0, &S::face_Mask, nullptr, 0, false, 0},
    };
    for (const SpriteRow& row : rows) {
        Sprite* s = addChild(Sprite::create(row.file), row.z);
        s->setName(row.name);
        s->setPosition(designPoint(row.at.x, row.at.y));
        applyScale(*s, row.basis, row.factor);
        s->setVisible(!row.hidden);
        s->setOpacity(row.opacity);
        if (row.slot) this->*row.slot = s;
        else (this->*row.pair)[row.index] = s;
    }

    int w = background->texture() ? background->texture()->width() : 0;
    int h = background->texture() ? background->texture()->height() : 0;
    paint_Texture = addChild(RenderTexture::create(std::max(w, 1), std::max(h, 1)));
    paint_Texture->setName("paint_Texture");
    paint_Texture->setPosition(designPoint(kScreenMiddle.x, kScreenMiddle.y));
}

// Hint hand, tool panel, panel tools with their details, held tools, brush and burst.
void Spa_View::addTools() {
    hint_Hand = shell::addFittedSprite(*this, "Hand_Indigator.png", kParked, "hint_Hand", kHandZ);
    hint_Hand->setPosition(kParked);
    tool_Panel = shell::addFittedSprite(*this, "Spa_Panel.png", kPanelAt, "tool_Panel");
    tool_Panel->setAnchorPoint({0.5f, 0.0f});

    for (int k : spa::toolOrder()) {
        item_Targets[k] = spa::itemTarget(k);
        panel_Tools[k] = shell::addFittedSprite(*this, numbered("Spa_Penal_tiem_%d.png", k),
                                                {spa::kToolWaitX, item_Targets[k].y}, indexed("panel_Tools", k));
    }
    for (int k : spa::toolOrder()) {
        if (k == 1) continue;
        use_Tools[k] = shell::addFittedSprite(*this, numbered("Spa_use_item_%d.png", k), kParked,
                                              indexed("use_Tools", k), kHeldZ);
        use_Tools[k]->setPosition(kParked);
    }

    // Item 2 carries three details, the other masks one each; they sit at raw points in the item.
    auto addDetail = [this](int k, int slot, const std::string& file, Vec2 at) {
        Sprite* d = panel_Tools[k]->addChild(Sprite::create(file));
        d->setName("panel_Details[" + std::to_string(k) + "][" + std::to_string(slot) + "]");
        d->setPosition(at);
        applyScale(*d, Basis::Fitted, 1);
        tool_Details[k][slot] = d;
    };
    addDetail(2, 0, "Spa_Penal_tiem_2_3.png", kItem2DetailAt);
    addDetail(2, 1, "Spa_Penal_tiem_2_1.png", kItem2DetailAt);
    addDetail(2, 2, "Spa_Penal_tiem_2_2.png", kItem2DetailAt);
    for (int k : {4, 7, 10}) addDetail(k, 0, numbered("Spa_Penal_tiem_%d_1.png", k), kMaskDetailAt);

    brush_Template = addChild(Sprite::create("DOT.png"), kBrushTemplateZ);
    brush_Template->setName("brush_Template");
    brush_Template->setPosition(kBrushTemplateAt);
    applyScale(*brush_Template, Basis::Design, kBrushTemplateScale);
    erase_Blend = blend::erase;

    star_Burst = addChild(ParticleSystem::create("New_Event_Complete.plist"), kStarZ);
    star_Burst->setName("star_Burst");
    star_Burst->setPosition(kParked);
    star_Burst->setScale(designScale());
    star_Burst->stop();

    brush_Box = addChild(Sprite::create("bubble.png"), kBrushBoxZ);
    brush_Box->setName("brush_Box");
    brush_Box->setPosition(kParked);
    brush_Box->setScale(designScale());
}

// Shower, check marks with their drops, the plucked hair and the dryer's steam.
void Spa_View::addPointsAndShower() {
    shower_Head = shell::addFittedSprite(*this, "Shower_Animation_1.png", {320, 670}, "shower_Head");
    shower_Switch = shell::addFittedSprite(*this, "Shower_Off.png", {670, 780}, "shower_Switch");
    shower_Switch->setTag(0);
    shower_Water = shell::addFittedSprite(*this, "Shower_Water_Pip_Animation_1.png", {320, 504}, "shower_Water");

    for (int i = 1; i <= kPoints; ++i) {
        check_Points[i] = spa::checkPoint(i);
        Vec2 at = designPoint(check_Points[i].x, check_Points[i].y);
        check_Marks[i] = addChild(Sprite::create("bubble.png"), kMarkZ);
        check_Marks[i]->setName(indexed("check_Marks", i));
        check_Marks[i]->setPosition(at);
        applyScale(*check_Marks[i], Basis::Fitted, kMarkScale);
        check_Marks[i]->setOpacity(0);
        water_Drops[i] = addChild(Sprite::create("drop.png"), kDropZ);
        water_Drops[i]->setName(indexed("water_Drops", i));
        water_Drops[i]->setPosition(at);
        applyScale(*water_Drops[i], Basis::Fitted, 1);
        water_Drops[i]->setOpacity(0);
    }

    plucked_Hair = addChild(Sprite::create("right_hair_1.png"), kPluckedZ);
    plucked_Hair->setName("plucked_Hair");
    plucked_Hair->setPosition(kParked);
    applyScale(*plucked_Hair, Basis::Design, kPluckedScale);

    steam_Effect = addChild(ParticleSystem::create("steamWave.plist"));
    steam_Effect->setName("steam_Effect");
    steam_Effect->setPosition(kParked);
    steam_Effect->setGlobalZOrder(kSteamGlobalZ);
}

void Spa_View::onExit() {
    // The shower and the dryer loop their sounds; the next scene must not inherit them.
    for (unsigned id : loop_Sounds) Director::get().audio().stopEffect(id);
    loop_Sounds.clear();
    ActivityFrame::onExit();
}

void Spa_View::describeState(StateList& out) const {
    ActivityFrame::describeState(out);
    out.emplace_back("spa_Step", int64_t(spa_Step));
    out.emplace_back("hint_Mode", int64_t(hint_Mode));
    out.emplace_back("active_Tool", int64_t(active_Tool));
    out.emplace_back("clean_Count", int64_t(clean_Count));
    out.emplace_back("brow_Count", int64_t(brow_Count));
    out.emplace_back("rub_Lock", rub_Lock);
}

void Spa_View::resetTexture() {
    redrawUnsqueezed([this] {
        shutEyes();
        paint_Texture->clear({0, 0, 0, 0});
        paint_Texture->begin();
        for (Node* n : {static_cast<Node*>(eye_Whites), static_cast<Node*>(eye_Balls),
                        static_cast<Node*>(char_Sprite), static_cast<Node*>(closed_Eyes),
                        static_cast<Node*>(dirt_Layers[0]), static_cast<Node*>(dirt_Layers[1]),
                        static_cast<Node*>(eye_Shadows[0]), static_cast<Node*>(eye_Shadows[1]),
                        static_cast<Node*>(brow_Hairs[0]), static_cast<Node*>(brow_Hairs[1])})
            paint_Texture->draw(*n);
        paint_Texture->end();
    });
}

void Spa_View::Eye_Blink_Fanction() {
    closed_Eyes->stopAllActions();
    closed_Eyes->runAction(actions::repeatForever(actions::seq(
        actions::blink(spa::kBlinkSeconds, 1), actions::blink(spa::kBlinkSeconds, 1), actions::hide(),
        actions::delay(spa::kEyesOpenSeconds))));
}

void Spa_View::shutEyes() {
    closed_Eyes->stopAllActions();
    closed_Eyes->setVisible(true);
}

void Spa_View::jellyEffect(Node* node) {
    Vec2 fit = designFitScale();
    node->runAction(actions::seq(actions::scaleTo(0.1, 0.9f * fit.x, fit.y),
                                 actions::scaleTo(0.1, fit.x, 0.9f * fit.y), actions::scaleTo(0.1, designScale())));
}

void Spa_View::Touch_True() { touch_Lock = false; }

void Spa_View::Sound_True() { rub_Lock = false; }

void Spa_View::Next_View() { next_View(); }

// --- towel picker ------------------------------------------------------------------------------

void Spa_View::Layer_Create() {
    isPopupOpen = true;
    picker_Open = true;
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
    shell::addFittedSprite(*towel_Layer, "Towl_Penal.png", kScreenMiddle, "towel_Panel");
    for (int n = 1; n <= kThumbs; ++n) {
        Vec2 at{kThumbColumns[(n - 1) % 3], kThumbRows[(n - 1) / 3]};
        towel_Thumbs[n] = shell::addFittedSprite(*towel_Layer, numbered("Towal_Thumb_%d.png", n), at,
                                                 indexed("towel_Thumbs", n));
    }
    towel_Layer->runAction(actions::ease(actions::scaleTo(spa::kPickerSeconds, designScale()), Ease::ElasticInOut,
                                         spa::kPickerElasticPeriod));
    scheduleOnce([this] { Touch_True(); }, spa::kPickerUnlockDelay, "Touch_True");
}

void Spa_View::Layer_Close() {
    shell::playEffect("leaves drag.mp3");
    towel_Layer->runAction(
        actions::ease(actions::scaleTo(spa::kPickerSeconds, 0), Ease::ElasticInOut, spa::kPickerElasticPeriod));
    towel_Dim->runAction(actions::seq(actions::delay(spa::kPickerSeconds), actions::removeSelf()));
    towel_Dim = nullptr;
    isPopupOpen = false;
    picker_Open = false;
    scheduleOnce([this] { Touch_True(); }, spa::kPickerCloseUnlockDelay, "Touch_True");
}

bool Spa_View::pickerOpen() const { return picker_Open && isPopupOpen; }

void Spa_View::tapThumbs(Vec2 point) {
    if (touch_Lock || !towel_Layer) return;
    Vec2 inPicker = towel_Layer->convertToNodeSpace(convertToWorldSpace(point));
    for (int n = 1; n <= kThumbs; ++n) {
        if (!towel_Thumbs[n]->boundingBox().containsPoint(inPicker)) continue;
        chooseTowel(n);
        return;
    }
}

void Spa_View::chooseTowel(int n) {
    touch_Lock = true;
    jellyEffect(towel_Thumbs[n]);
    towel_Sprite->setTexture(numbered("Spa_Towal_%d.png", n));
    star_Burst->setPosition(towel_Sprite->position());
    runAction(actions::seq(actions::delay(spa::kTowelOnDelay), actions::callback([this] {
                               hair_Back->setVisible(false);
                               hair_Front->setVisible(false);
                               towel_Sprite->setVisible(true);
                               shell::playEffect("free_roll.mp3");
                               star_Burst->restart();
                           })));
    finishStep();
    Layer_Close();
}

// --- end of the level -----------------------------------------------------------------------------

void Spa_View::pressDone() {
    char key[32];
    std::snprintf(key, sizeof key, "Level_Lock_%d", frameParams().unlocksLevel);
    NativeBridge::SetUserDefaultBool(key, true);
    shell::playEffect(frameParams().tapSound);
    done_Button->runAction(actions::seq(actions::scaleTo(spa::kDonePressHalf, spa::kDoneSquash * designScale()),
                                        actions::scaleTo(spa::kDonePressHalf, designScale()),
                                        actions::moveTo(spa::kDoneLeaveSeconds,
                                                        designPoint(spa::kDoneGone.x, spa::kDoneGone.y))));
    scheduleOnce([this] { Next_View(); }, spa::kNextViewDelay, frameParams().completionKey);
}
