#pragma once
// Plays a dress-up scene by touches on the virtual clock: every gesture aims at the node a player's finger
// would use, so that a test reads as a script.
#include <gtest/gtest.h>

#include <string>

#include "activities/dress_up/DressUpScene.h"
#include "game/scenes/ShellTestKit.h"
#include "scene/HueSprite.h"
#include "scene/Sprite.h"
#include "widget/ScrollView.h"
#include "widget/Slider.h"

namespace dress_test {

using engine::Vec2;

inline constexpr double kSettled = 2.1;   // a shown list has run through to offset (0, 0)
inline constexpr double kWorn = 0.6;      // item_move and touches on after a put-on
inline constexpr double kPageSlid = 0.6;  // the makeup's pages have slid

class DressPlayer {
public:
    explicit DressPlayer(ShellWorld& world) : world_(world) {}

    DressUpScene* view() const { return world_.layer<DressUpScene>(); }
    static Vec2 middle(const engine::Node* n) {
        const engine::Rect box = n->worldBoundingBox();
        return {box.midX(), box.midY()};
    }
    std::string image(const std::string& name) const {
        auto* s = dynamic_cast<engine::Sprite*>(world_.node(name));
        return s ? s->imageFile() : "<no " + name + ">";
    }

    // Brings category c's page into view (makeup) and taps its button; the list has settled afterwards.
    void choose(int c) {
        const auto& pages = view()->variant().buttonPage;
        if (!pages.empty()) {
            const int page = pages[size_t(c - 1)];
            while (view()->pageIndex() != page) {
                world_.tapNode(world_.node(view()->pageIndex() < page ? "next_Arrow" : "prev_Arrow"));
                world_.wait(kPageSlid);
            }
        }
        world_.tapNode(view()->categoryButton(c));
        world_.wait(kSettled);
    }
    // Scrolls the current list until entry j is wholly in view, then taps it and waits until it is worn.
    void putOn(int j) {
        tapEntry(j);
        world_.wait(kWorn);
    }
    void tapEntry(int j) {
        const int c = view()->currentCategory() + 1;
        bringIntoView(c, j);
        world_.tapNode(view()->thumb(c, j));
    }
    void bringIntoView(int c, int j) {
        engine::ScrollView* list = view()->itemList(c);
        for (int tries = 0; tries < 20 && !inView(c, j); ++tries) {
            const Vec2 mid = middle(list);
            const Vec2 toEntry = middle(view()->thumb(c, j)) - mid;
            const bool horizontal = list->direction() == engine::ScrollView::Direction::Horizontal;
            const Vec2 step =
                horizontal ? Vec2{toEntry.x > 0 ? -150.0f : 150.0f, 0} : Vec2{0, toEntry.y > 0 ? -150.0f : 150.0f};
            world_.drag(mid, mid + step, 10);
        }
        ASSERT_TRUE(inView(c, j)) << "entry " << j << " of category " << c << " cannot be scrolled into view";
    }
    bool inView(int c, int j) const {
        engine::ScrollView* list = view()->itemList(c);
        const engine::Rect win = list->worldBoundingBox(), box = view()->thumb(c, j)->worldBoundingBox();
        return box.minX() >= win.minX() && box.maxX() <= win.maxX() && box.minY() >= win.minY() &&
               box.maxY() <= win.maxY();
    }
    // Drags the slider's thumb to the value v (0..1) along its track.
    void slide(float v) {
        engine::Slider* s = view()->colourSlider();
        const engine::Size track = s->contentSize();
        auto at = [&](float value) { return s->convertToWorldSpace({track.width * value, track.height / 2}); };
        world_.drag(s->convertToWorldSpace(s->thumbPosition()), at(v), 10);
    }
    // Puts entry 1 on in every category, in order.
    void dressEveryCategory() {
        for (int c = 1; c <= view()->variant().count(); ++c) {
            if (c != view()->currentCategory() + 1) choose(c);
            putOn(1);
        }
    }
    void tapDone() {
        world_.tapNode(world_.node("done_Button"));
        world_.wait(1.1);
    }

private:
    ShellWorld& world_;
};

}  // namespace dress_test
