#pragma once
// The page's input turned into the director's events: the mouse and every finger as touches, Escape
// and the browser's back as the back key, the tab's visibility as background and foreground.
#include <functional>

#include "core/Math.h"

namespace web {

struct PageHooks {
    // Something drawn over the game that sees presses first (design point); true keeps one from the game.
    std::function<bool(engine::Vec2)> pressFilter;
    // The same for the back key: true when the overlay took it.
    std::function<bool()> backFilter;
    // The player's first gesture, when browsers let sound start.
    std::function<void()> firstGesture;
    std::function<void()> hidden, shown;
};

// Listens on the canvas (presses), the window (moves, releases, keys) and the document (visibility).
// Call once; the hooks live for the page.
void listenToPage(const char* canvasSelector, PageHooks hooks);

// Pixels of the canvas's drawing buffer for a point on the page (CSS pixels, relative to the canvas).
engine::Vec2 canvasPixel(double cssX, double cssY);

}  // namespace web
