#pragma once
// The dress-up family (makeup, jewellery, dress-up): category buttons choose a list of items, a tapped item
// flies onto the bride and is worn half a second later, a slider tints it, and locked items open after a
// watched rewarded video. One implementation; the variant tables make the three scenes.
#include <array>
#include <memory>
#include <vector>

#include "activities/dress_up/DressTables.h"
#include "activities/kit/NodeArray.h"
#include "core/Math.h"
#include "scene/Scene.h"
#include "scenes/ActivityFrame.h"

namespace engine {
class HueSprite;
class Layer;
class ParticleSystem;
class ScrollView;
class Slider;
class Sprite;
}  // namespace engine

class DressUpScene : public ActivityFrame {
public:
    static constexpr int kPages = 6;

    DressUpScene(const ActivityRow& row, const dress::Variant& variant);
    ~DressUpScene() override;

    // Half a second after a put-on: the bride wears the entry, the category counts as dressed.
    void item_move();
    // Makeup: only the buttons of the page in view can be chosen.
    void layer_opacity();
    void set_touch_off();
    void set_touch_on();
    // The slider moved (by the finger or the program): stores and mirrors the colour and tints the layer.
    void valueChangedCallback(engine::Slider* slider);
    // Asks for a rewarded video that unlocks `entry` of the current category.
    void showRewardAd(int entry);

    const dress::Variant& variant() const { return variant_; }
    int currentCategory() const { return current_Category; }
    int selectedItem() const { return selected_Item; }
    int pageIndex() const { return page_Index; }
    engine::HueSprite* bodyLayer(int c) const { return body_Layers[c]; }
    engine::Sprite* categoryButton(int c) const { return category_Buttons[c]; }
    engine::Sprite* thumb(int c, int j) const { return item_Thumbs[c][j]; }
    engine::Sprite* lockBadge(int c, int j) const { return lock_Badges[c][j]; }
    engine::ScrollView* itemList(int c) const { return item_Lists[c]; }
    engine::Slider* colourSlider() const { return colour_Slider; }
    engine::Sprite* colourPanel() const { return colour_Panel; }

protected:
    void addContent() override;
    void begin() override;
    void touchBegan(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;

private:
    void addPages();
    void addBride();
    void addPanels();
    void addCategory(int c);
    void addColourPanel();
    void showFirstCategory();
    // Makeup: the arrows slide the category pages.
    void tapArrow(engine::Vec2 point);
    // A tap that stayed still inside the current list: the entries under it.
    bool tapList(engine::Vec2 point);
    void putOn(int j, engine::Vec2 point);
    // The look state a put-on of entry j in category c leaves once worn, stored at the tap.
    void storeLook(int c, int j);
    // The other categories of c's exclusive group (none when c is in no group).
    std::vector<int> partnersOf(int c) const;
    void switchCategory(int k);
    // Where the entries of category c stand in its list, and the list's content size.
    void layOutList(int c);
    engine::Vec2 startOffset(int c) const;
    bool isLocked(int c, int j) const;
    const dress::CategoryRow& row(int c) const { return variant_.category(c); }

    const dress::Variant& variant_;
    static constexpr int N = dress::kMaxCategories;

    engine::Sprite* background = nullptr;
    engine::Layer* character_Layer = nullptr;
    kit::NodeArray<engine::HueSprite, N> body_Layers;
    engine::Sprite* back_Hair = nullptr;
    engine::Sprite* list_Panel = nullptr;
    engine::Sprite* second_Panel = nullptr;
    kit::NodeArray<engine::Sprite, N> category_Buttons;
    kit::NodeArray<engine::ScrollView, N> item_Lists;
    kit::NodeGrid<engine::Sprite, N, dress::kMaxEntries> item_Thumbs;
    kit::NodeGrid<engine::Sprite, N, dress::kMaxEntries> lock_Badges;
    engine::ParticleSystem* sparkle_Burst = nullptr;
    engine::Sprite* colour_Panel = nullptr;
    engine::Slider* colour_Slider = nullptr;
    engine::Layer* page_Container = nullptr;
    kit::NodeArray<engine::Layer, kPages, 0> page_Layers;
    engine::Sprite* next_Arrow = nullptr;
    engine::Sprite* prev_Arrow = nullptr;

    int current_Category = 0;  // 0-based
    int selected_Item = 0;
    std::array<bool, N> visited_Categories{};
    engine::Vec2 touch_Start{};
    int pending_Item = 0;
    // The category whose entry the pending video unlocks (0-based): the player may switch meanwhile.
    int pending_Category = 0;
    int page_Index = 0;
};

// Level 2, the makeup.
class Makup_up : public DressUpScene {
public:
    explicit Makup_up(const ActivityRow& row);
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row);
    static TableProblems validate(const AssetCheck& hasAsset);
};

// Level 6, the jewellery.
class Garment_View : public DressUpScene {
public:
    explicit Garment_View(const ActivityRow& row);
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row);
    static TableProblems validate(const AssetCheck& hasAsset);
};

// Level 7, the dress-up: the dress, the accessories and the jewellery again.
class Dressup_View : public DressUpScene {
public:
    explicit Dressup_View(const ActivityRow& row);
    static std::unique_ptr<engine::Scene> createScene(const ActivityRow& row);
    static TableProblems validate(const AssetCheck& hasAsset);
};
