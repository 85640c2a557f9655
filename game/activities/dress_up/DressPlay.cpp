// The dress-up family's player: every category in turn, its page brought into view, one unlocked entry of
// its list put on; the Done that follows is the frame's.
#include <algorithm>

#include "activities/dress_up/DressUpScene.h"
#include "scene/Sprite.h"
#include "widget/ScrollView.h"

using engine::Sprite;
using engine::Vec2;

namespace {

// A drag this long scrolls the list a good way without flinging it past its end.
constexpr float kListDrag = 150;
constexpr int kListDragMoves = 10;
constexpr double kListSettle = 2.1;  // a switched list runs through to its start

}  // namespace

kit::Gesture DressUpScene::activityPlay() const {
    const int count = variant_.count();
    int c = 0;
    for (int k = 1; k <= count && !c; ++k)
        if (!visited_Categories[size_t(k - 1)]) c = k;
    if (!c) return kit::waitFor(0.5);

    if (current_Category + 1 != c) {
        if (!variant_.buttonPage.empty() && variant_.buttonPage[size_t(c - 1)] != page_Index) {
            if (page_Container->numberOfRunningActions() > 0) return kit::waitFor(0.2);
            const Sprite* arrow = variant_.buttonPage[size_t(c - 1)] > page_Index ? next_Arrow : prev_Arrow;
            return kit::tapAt(kit::centreOf(*arrow), 0.6);
        }
        return kit::tapAt(kit::centreOf(*category_Buttons[c]), kListSettle);
    }

    // The list's window on the screen, and the first entry to put on that is not locked.
    const engine::ScrollView* list = item_Lists[c];
    const Vec2 low = list_Panel->convertToWorldSpace(list->position());
    const Vec2 high =
        list_Panel->convertToWorldSpace(list->position() + Vec2{list->viewSize().width, list->viewSize().height});
    const engine::Rect view(low.x, low.y, high.x - low.x, high.y - low.y);
    for (int j = 1; j <= row(c).items.count; ++j) {
        if (j == selected_Item || lock_Badges[c][j]->isVisible()) continue;
        const Vec2 at = kit::centreOf(*item_Thumbs[c][j]);
        if (view.containsPoint(at)) return kit::tapAt(at, 0.8);
        // Out of the window: the list is dragged the other way, towards it.
        const Vec2 mid{view.midX(), view.midY()};
        const bool across = view.size.width > view.size.height;
        const Vec2 d =
            across ? Vec2{at.x > mid.x ? -kListDrag : kListDrag, 0} : Vec2{0, at.y > mid.y ? -kListDrag : kListDrag};
        kit::Gesture drag{{mid}, 0.5};
        for (int i = 1; i <= kListDragMoves; ++i) drag.path.push_back(mid + d * (float(i) / kListDragMoves));
        return drag;
    }
    return kit::waitFor(0.5);
}
