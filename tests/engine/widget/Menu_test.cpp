/*
 * Drives a two-item menu with simulated touches and checks which item fires and whether the layer
 * beneath gets the touch. SetUp puts the menu on the fixture's layer; item callbacks append their
 * tags to `activated`, while layerBegan and layerEnded count what the layer received. A touch that
 * begins on a usable item belongs to the menu until it ends, even if it slides off. One that
 * begins elsewhere, or on an item that cannot be touched, goes through to the layer.
 */
#include "widget/Menu.h"

#include <gtest/gtest.h>

#include "WidgetFixture.h"

using engine::Menu;
using engine::MenuItemImage;
using engine::TouchPhase;

namespace {

// Two 100 × 50 items centred at (200, 300) and (400, 300).
class MenuTest : public WidgetFixture {
protected:
    // The base fixture has to be set up first, since it provides the layer the menu is added to.
    void SetUp() override {
        WidgetFixture::SetUp();
        auto m = Menu::create();
        // Taken before the menu is moved into the layer, which owns it from then on.
        menu = m.get();
        for (int i = 0; i < 2; ++i) {
            auto item = MenuItemImage::create("button.png", "button_pressed.png",
                                              [this](MenuItemImage* it) { activated.push_back(it->tag()); });
            item->setPosition(200.0f + 200.0f * i, 300);
            item->setTag(101 + i);
            // The menu owns the items; these raw pointers are valid only while an item stays in
            // it.
            items[i] = menu->addItem(std::move(item));
        }
        layer->addChild(std::move(m));
    }
    Menu* menu = nullptr;
    MenuItemImage* items[2] = {};
    std::vector<int> activated;
};

TEST_F(MenuTest, TapOnItemActivatesItAndIsKeptFromTheLayer) {
    tap(205, 310);
    EXPECT_EQ(activated, std::vector<int>{101});
    EXPECT_EQ(layerBegan, 0);
    EXPECT_EQ(layerEnded, 0);
}

TEST_F(MenuTest, TouchBesideTheItemsReachesTheLayer) {
    // The items cover x 150 to 250 and 350 to 450, so 300 lies in the gap.
    tap(300, 300);  // between the two items
    tap(200, 400);  // above the first
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(layerBegan, 2);
    EXPECT_EQ(layerEnded, 2);
}

TEST_F(MenuTest, PressedItemShowsSelectedImageAndMovingOffUnselects) {
    touch(TouchPhase::Began, 200, 300);
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_EQ(items[0]->imageFile(), "button_pressed.png");
    touch(TouchPhase::Moved, 300, 300);
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_EQ(items[0]->imageFile(), "button.png");
    touch(TouchPhase::Ended, 300, 300);
    EXPECT_TRUE(activated.empty());
    // Still the menu's touch: the layer never saw its beginning or its end.
    EXPECT_EQ(layerBegan, 0);
    EXPECT_EQ(layerEnded, 0);
}

// Selection follows the finger: sliding to the second item moves the highlight there, and the
// release fires 102 although the press began on 101.
TEST_F(MenuTest, ReleaseOnAnotherItemActivatesNothingButThatItem) {
    touch(TouchPhase::Began, 200, 300);
    touch(TouchPhase::Moved, 400, 300);
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_TRUE(items[1]->isSelected());
    touch(TouchPhase::Ended, 400, 300);
    EXPECT_EQ(activated, std::vector<int>{102});
}

struct Refusal {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    // A plain function pointer, so the lambdas given as cases cannot capture; what they need comes
    // in as arguments.
    void (*apply)(Menu*, MenuItemImage*);
};

class MenuRefusalTest : public MenuTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MenuRefusalTest, ItemThatCannotBeTouchedLetsTheTouchThrough) {
    GetParam().apply(menu, items[0]);
    tap(200, 300);
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_EQ(layerBegan, 1);
    EXPECT_EQ(layerEnded, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRefusalTest,
    ::testing::Values(Refusal{"DisabledItem", [](Menu*, MenuItemImage* i) { i->setEnabled(false); }},
                      Refusal{"HiddenItem", [](Menu*, MenuItemImage* i) { i->setVisible(false); }},
                      Refusal{"DisabledMenu", [](Menu* m, MenuItemImage*) { m->setEnabled(false); }},
                      Refusal{"HiddenMenu", [](Menu* m, MenuItemImage*) { m->setVisible(false); }},
                      Refusal{"ItemScaledToZero", [](Menu*, MenuItemImage* i) { i->setScale(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A press cut off by the global switch neither fires on a late release nor keeps the menu from the
// next press.
TEST_F(MenuTest, PressCutOffByTheGlobalSwitchLeavesTheMenuFreeForTheNextTap) {
    auto& events = engine::Director::get().dispatcher();
    touch(TouchPhase::Began, 200, 300);
    // Switching touches off ends the press at once, which unselects the item. They are back on
    // before the release, so the release does arrive but finds no press to complete.
    events.setTouchEnabled(false);
    EXPECT_FALSE(items[0]->isSelected());
    events.setTouchEnabled(true);
    touch(TouchPhase::Ended, 200, 300);
    EXPECT_TRUE(activated.empty());
    tap(400, 300);
    EXPECT_EQ(activated, std::vector<int>{102});
}

TEST_F(MenuTest, ItemDisabledWhilePressedDoesNotFire) {
    touch(TouchPhase::Began, 200, 300);
    // The item was usable when pressed, so being enabled has to count at release too.
    items[0]->setEnabled(false);
    touch(TouchPhase::Ended, 200, 300);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, HitTestFollowsAMovedAndScaledMenu) {
    menu->setPosition(50, 0);
    menu->setScale(2);  // items now 200 × 100 around (450, 600) and (850, 600), menu anchored at its origin
    // Centre x is 50 + 2 × 200 = 450 and the right edge 550. The second tap at 555 falls short of
    // the other item, which starts at 750, so the layer gets that one alone.
    const engine::Rect box = items[0]->worldBoundingBox();
    tap(box.midX(), box.midY());
    tap(box.maxX() + 5, box.midY());
    EXPECT_EQ(activated, std::vector<int>{101});
    EXPECT_EQ(layerBegan, 1);
}

TEST_F(MenuTest, ItemRemovedWhilePressedIsForgotten) {
    touch(TouchPhase::Began, 200, 300);
    // After the next frame items[0] dangles and must not be used again in this test.
    items[0]->removeFromParent();
    frames(1);  // destroyed at the end of this frame
    touch(TouchPhase::Ended, 200, 300);
    EXPECT_TRUE(activated.empty());
    // The menu must let go of its own pointer too, or the release would reach a destroyed item.
    EXPECT_EQ(menu->selectedItem(), nullptr);
    tap(400, 300);
    EXPECT_EQ(activated, std::vector<int>{102});
}

}  // namespace
