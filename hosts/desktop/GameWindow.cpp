/*
 * Opens an SDL window with an OpenGL ES 2 context and turns SDL events into touches and back keys
 * for the director. Each pump drains the queue through one handler, which offers presses and back
 * keys to the overlay filters first, then queues what is left with the director, then tells the
 * observers. Mouse positions are mapped to design points by the window's size at that moment, so a
 * resize needs no stored state. The handler remembers whether a finger is down, a back key was
 * taken or the window is minimized, so that each beginning is matched with its end. The window
 * must be open before sizes, title or swaps are asked for.
 */
#include "desktop/GameWindow.h"

#include <SDL.h>

#include <algorithm>

#include "app/GameApp.h"
#include "scene/Director.h"

namespace desktop {
namespace {

constexpr float kDesignWidth = 640, kDesignHeight = 1136;
constexpr int kPreferredHeight = 800;
constexpr int kScreenMargin = 80;  // room for the window's title bar and the desktop's panels
constexpr int kMinimumHeight = 200;
constexpr const char* kTitle = "Bride Makeover";

// A portrait window of the design's shape that fits the usable part of the screen.
void windowSizeFor(int& width, int& height) {
    height = kPreferredHeight;
    SDL_Rect usable;
    // A screen too short for the minimum plus the margin is ignored and the preferred height
    // stays. With 700 usable rows the height is 620, and 620 * 640 / 1136 = 349.3 gives a width of
    // 349; at the full 800 it is 451.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > kMinimumHeight + kScreenMargin)
        height = std::min(height, usable.h - kScreenMargin);
    width = int(float(height) * kDesignWidth / kDesignHeight + 0.5f);
}

bool isBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK; }

}  // namespace

bool GameWindow::open(const GLContextAttrs& attrs, std::string& error, engine::Size size) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Loaded once for the whole run and never unloaded: unloading makes Mesa drop its driver, which
    // leaks on the way out where the leak checker can no longer tell whose memory it was.
    SDL_GL_LoadLibrary(nullptr);
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before either call below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int width = 0, height = 0;
    windowSizeFor(width, height);
    // A requested size replaces the fitted one only when both sides are positive; it is not
    // checked against the screen.
    if (size.width > 0 && size.height > 0) width = int(size.width), height = int(size.height);
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // On failure the window stays in window_, and close(), at the latest from the destructor,
    // destroys it.
    if (!context_) {
        error = std::string("cannot create an OpenGL ES 2 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Asks for swaps in step with the display's refresh; a driver may refuse, and opening goes on
    // regardless.
    SDL_GL_SetSwapInterval(1);
    return true;
}

void GameWindow::close() {
    // The context goes before the window it was made for. Clearing both pointers lets the
    // destructor run this again after an explicit close.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

engine::Size GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

PixelRect GameWindow::gameRect() const { return fitDesign(drawableSize(), engine::Director::get().designSize()); }

engine::Size GameWindow::gameFrameSize() const {
    const PixelRect r = gameRect();
    return {float(r.width), float(r.height)};
}

engine::Vec2 GameWindow::toDesign(int windowX, int windowY) const {
    // Window points may differ from drawable pixels on high-density screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return windowToDesign({float(windowX), float(windowY)}, {float(ww), float(wh)}, drawableSize(),
                          engine::Director::get().designSize());
}

void GameWindow::setTitle(const std::string& title) {
    // Callers may set the title after every frame; the window system hears of it only when it
    // changes.
    if (title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

void GameWindow::queueTouch(engine::TouchPhase phase, engine::Vec2 at) {
    engine::Director::get().queueTouch(phase, at);
    if (touchObserver_) touchObserver_(phase, at);
}

void GameWindow::handle(const SDL_Event& e, WindowEvents& out) {
    auto& director = engine::Director::get();
    switch (e.type) {
        case SDL_QUIT:
            out.closed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // While the finger is down a second press is ignored, so the game never gets two Began
            // phases in a row.
            if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
                const engine::Vec2 at = toDesign(e.button.x, e.button.y);
                // A press on the bars beside the game is nobody's.
                const engine::Size design = director.designSize();
                // Leaving here keeps fingerDown_ false, so the motion and release that follow are
                // dropped as well.
                if (at.x < 0 || at.y < 0 || at.x > design.width || at.y > design.height) break;
                // A press taken by an overlay is never a touch: its motion and release stay away too.
                if (pressFilter_ && pressFilter_(at)) break;
                fingerDown_ = true;
                fingerAt_ = at;
                queueTouch(engine::TouchPhase::Began, at);
            }
            break;
        case SDL_MOUSEMOTION:
            if (fingerDown_) {
                // No bounds check here: a drag that began on the game may run onto the bars, with
                // points below 0 or beyond the design size, and its release still ends the touch.
                fingerAt_ = toDesign(e.motion.x, e.motion.y);
                queueTouch(engine::TouchPhase::Moved, fingerAt_);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                fingerDown_ = false;
                queueTouch(engine::TouchPhase::Ended, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys repeat their key-down, and neither branch takes a repeat. The release of
            // an ordinary key falls through both, since the handler hears presses only.
            if (!e.key.repeat && !isBackKey(e.key.keysym.sym) && e.type == SDL_KEYDOWN && keyHandler_) {
                keyHandler_(int(e.key.keysym.sym));
            } else if (!e.key.repeat && isBackKey(e.key.keysym.sym)) {
                const bool down = e.type == SDL_KEYDOWN;
                // The filter is asked on key-down only. If it takes the press, backTaken_ swallows
                // the matching key-up, even when the overlay has closed in between; otherwise the
                // game would see a release without its press.
                if (down && backFilter_ && backFilter_()) {
                    backTaken_ = true;
                } else if (!down && backTaken_) {
                    backTaken_ = false;
                } else {
                    director.queueKey(engine::KeyCode::Back, down);
                    // Told on release only, so one press and release is recorded as one back.
                    if (!down && backObserver_) backObserver_();
                }
            }
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this for changes made by the program as well as by the user, so a scripted
            // resize is noticed too.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.resized = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                out.exposed = true;
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                // The flag lets through only real changes of state, so going to the background and
                // coming back alternate.
                minimized_ = true;
                out.wentToBackground = true;
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
                minimized_ = false;
                out.cameToForeground = true;
            }
            break;
        default:
            break;
    }
}

// All events of one pump are gathered into one result that keeps no order: a window minimized and
// restored between two pumps reports both.
WindowEvents GameWindow::pump() {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, out);
    return out;
}

void GameWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace desktop
