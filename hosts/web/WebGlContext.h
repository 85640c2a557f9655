#pragma once
// A WebGL 1 context on a page's canvas, which the GLES2 backend draws into as its window.
#include <memory>
#include <string>

#include "core/Math.h"

namespace web {

struct WebGlAttributes {
    bool alpha = false;  // the page behind never shows through the game
    bool depth = true;
    bool stencil = true;
    bool antialias = false;
    // Keeps the last frame readable (screenshots of the page) at a small cost per frame.
    bool preserveDrawingBuffer = true;
};

class WebGlContext {
public:
    // Creates the context on the canvas named by a CSS selector ("#canvas") and makes it current;
    // null with `why` set when the browser has no WebGL.
    static std::unique_ptr<WebGlContext> create(const std::string& canvasSelector, const WebGlAttributes& attrs,
                                                std::string* why);
    ~WebGlContext();
    WebGlContext(const WebGlContext&) = delete;
    WebGlContext& operator=(const WebGlContext&) = delete;

    // The canvas's drawing buffer in pixels.
    engine::Size drawingBufferSize() const;
    // Sets the drawing buffer to the canvas's size on the page times the device pixel ratio; true when it
    // changed.
    bool fitToPage();

private:
    WebGlContext() = default;
    std::string selector_;
    long handle_ = 0;
};

}  // namespace web
