#include "web/PageInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <map>
#include <string_view>

#include "scene/Director.h"

namespace web {
namespace {

constexpr int kMouseId = 0;
// Fingers get ids above the mouse's, so that a touch screen with a mouse never mixes the two.
constexpr int kFirstFingerId = 1;

struct PageState {
    const char* canvas = "#canvas";
    PageHooks hooks;
    bool gestured = false;
    bool mouseDown = false;
    bool hidden = false;
    bool backTaken = false;
    std::map<long, int> fingers;  // browser touch identifier -> our touch id, for the fingers down now
    int nextFinger = kFirstFingerId;
};

PageState& page() {
    static PageState state;
    return state;
}

void gesture() {
    PageState& p = page();
    if (p.gestured) return;
    p.gestured = true;
    if (p.hooks.firstGesture) p.hooks.firstGesture();
}

// Where the canvas's top-left corner is on the page, in CSS pixels, and its CSS size.
// clang-format off
EM_JS(void, canvasRect, (const char* selector, double* out), {
    const r = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
    HEAPF64[(out >> 3)] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// The browser's back button leaves the page unless a state of our own sits on the history: push one, and
// push it again each time back takes it away.
EM_JS(void, guardHistory, (), {
    history.pushState({bride: true}, "");
    window.addEventListener('popstate', () => {
        history.pushState({bride: true}, "");
        _bride_browser_back();
    });
});
// clang-format on

engine::Vec2 designPointAt(double clientX, double clientY) {
    double r[4];
    canvasRect(page().canvas, r);
    return engine::Director::get().frameToDesign(canvasPixel(clientX - r[0], clientY - r[1]));
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    PageState& p = page();
    auto& director = engine::Director::get();
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const engine::Vec2 at = designPointAt(e->clientX, e->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            gesture();
            if (p.mouseDown || p.hidden) break;
            // A press taken by an overlay is never a touch: its motion and release stay away too.
            if (p.hooks.pressFilter && p.hooks.pressFilter(at)) break;
            p.mouseDown = true;
            director.queueTouch(engine::TouchPhase::Began, at, kMouseId);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (p.mouseDown) director.queueTouch(engine::TouchPhase::Moved, at, kMouseId);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!p.mouseDown) break;
            p.mouseDown = false;
            director.queueTouch(engine::TouchPhase::Ended, at, kMouseId);
            break;
        default:
            break;
    }
    return EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    PageState& p = page();
    auto& director = engine::Director::get();
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) gesture();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const engine::Vec2 at = designPointAt(t.clientX, t.clientY);
        auto known = p.fingers.find(t.identifier);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                if (known != p.fingers.end() || p.hidden) break;
                if (p.fingers.empty() && p.hooks.pressFilter && p.hooks.pressFilter(at)) break;
                p.fingers[t.identifier] = p.nextFinger;
                director.queueTouch(engine::TouchPhase::Began, at, p.nextFinger++);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (known != p.fingers.end()) director.queueTouch(engine::TouchPhase::Moved, at, known->second);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                if (known == p.fingers.end()) break;
                director.queueTouch(
                    type == EMSCRIPTEN_EVENT_TOUCHEND ? engine::TouchPhase::Ended : engine::TouchPhase::Cancelled, at,
                    known->second);
                p.fingers.erase(known);
                break;
            default:
                break;
        }
    }
    if (p.fingers.empty()) p.nextFinger = kFirstFingerId;
    // Handled here: the browser must neither scroll nor zoom, nor make mouse events of the touches.
    return EM_TRUE;
}

void backKey(bool down) {
    PageState& p = page();
    if (down && p.hooks.backFilter && p.hooks.backFilter()) {
        p.backTaken = true;
    } else if (!down && p.backTaken) {
        p.backTaken = false;
    } else {
        engine::Director::get().queueKey(engine::KeyCode::Back, down);
    }
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    gesture();
    if (std::string_view(e->key) != "Escape" || e->repeat) return EM_FALSE;
    backKey(type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    PageState& p = page();
    if (e->hidden && !p.hidden) {
        p.hidden = true;
        if (p.hooks.hidden) p.hooks.hidden();
    } else if (!e->hidden && p.hidden) {
        p.hidden = false;
        if (p.hooks.shown) p.hooks.shown();
    }
    return EM_FALSE;
}

}  // namespace

engine::Vec2 canvasPixel(double cssX, double cssY) {
    double r[4];
    canvasRect(page().canvas, r);
    const engine::Size frame = engine::Director::get().frameSize();
    const double w = r[2] > 0 ? r[2] : 1, h = r[3] > 0 ? r[3] : 1;
    return {float(cssX * frame.width / w), float(cssY * frame.height / h)};
}

void listenToPage(const char* canvasSelector, PageHooks hooks) {
    PageState& p = page();
    p.canvas = canvasSelector;
    p.hooks = std::move(hooks);
    emscripten_set_mousedown_callback(canvasSelector, nullptr, EM_TRUE, onMouse);
    // Moves and releases on the window, so that a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(canvasSelector, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvasSelector, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvasSelector, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvasSelector, nullptr, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    guardHistory();
}

}  // namespace web

// The browser's back button: one press of the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void bride_browser_back() {
    web::backKey(true);
    web::backKey(false);
}
