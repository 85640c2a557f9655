#pragma once
// The SDL2 window with its OpenGL ES 2 context, and its input turned into the director's events; the
// game keeps its portrait shape in a window of any shape.
#include <functional>
#include <optional>
#include <string>

#include "core/Math.h"
#include "event/Touch.h"
#include "desktop/ViewFit.h"

struct SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;
struct GLContextAttrs;

namespace desktop {

// What the window saw since the last pump.
struct WindowEvents {
    bool closed = false;
    bool wentToBackground = false;
    bool cameToForeground = false;
    bool resized = false;  // the drawable changed size: the game's rectangle moved
    bool exposed = false;  // the system lost what the window showed: it must be drawn again
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow() { close(); }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens a portrait, resizable window that fits the screen (or of `size` window units when given),
    // with a GLES2 context made current.
    bool open(const GLContextAttrs& attrs, std::string& error, engine::Size size = {});
    void close();
    // The whole drawable in pixels.
    engine::Size drawableSize() const;
    // The game's undistorted rectangle of the drawable, and its size (the device frame).
    PixelRect gameRect() const;
    engine::Size gameFrameSize() const;
    // A window point to a design point, through the game's rectangle.
    engine::Vec2 toDesign(int windowX, int windowY) const;
    void setTitle(const std::string& title);
    // Handles every waiting event: mouse as the first finger, Esc/Backspace as back, resizes.
    WindowEvents pump();
    void swap();
    // Something drawn over the game that sees presses first (design point); true keeps one from the game.
    void setPressFilter(std::function<bool(engine::Vec2)> filter) { pressFilter_ = std::move(filter); }
    // The same for the back key; a taken key-down keeps its key-up from the game too.
    void setBackFilter(std::function<bool()> filter) { backFilter_ = std::move(filter); }
    // Told of every touch and back-key release the game is given (a recording).
    void setInputObserver(std::function<void(engine::TouchPhase, engine::Vec2)> touch, std::function<void()> back) {
        touchObserver_ = std::move(touch);
        backObserver_ = std::move(back);
    }
    // Any other key pressed (an SDL key code), for the host's own keys.
    void setKeyHandler(std::function<void(int)> handler) { keyHandler_ = std::move(handler); }
    // Where the finger (the left button) is held on the game now, in design points.
    std::optional<engine::Vec2> finger() const {
        return fingerDown_ ? std::optional<engine::Vec2>(fingerAt_) : std::nullopt;
    }

private:
    void handle(const SDL_Event& e, WindowEvents& out);
    void queueTouch(engine::TouchPhase phase, engine::Vec2 at);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fingerDown_ = false;
    engine::Vec2 fingerAt_;
    bool minimized_ = false;
    std::function<bool(engine::Vec2)> pressFilter_;
    std::function<bool()> backFilter_;
    std::function<void(int)> keyHandler_;
    std::function<void(engine::TouchPhase, engine::Vec2)> touchObserver_;
    std::function<void()> backObserver_;
    bool backTaken_ = false;
    std::string title_;
};

}  // namespace desktop
