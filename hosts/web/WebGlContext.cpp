/*
 * Ties a WebGL 1 context to one canvas and keeps the canvas's pixel size in step with its size on
 * the page. create() hands out an object only once the context is current and the canvas sized;
 * the destructor gives the context back. The frame loop then calls fitToPage() and reads
 * drawingBufferSize() again when it returns true.
 */
#include "web/WebGlContext.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace web {

std::unique_ptr<WebGlContext> WebGlContext::create(const std::string& canvasSelector, const WebGlAttributes& attrs,
                                                   std::string* why) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 1;
    a.minorVersion = 0;
    a.alpha = attrs.alpha;
    a.depth = attrs.depth;
    a.stencil = attrs.stencil;
    a.antialias = attrs.antialias;
    a.premultipliedAlpha = true;  // our textures are premultiplied
    a.preserveDrawingBuffer = attrs.preserveDrawingBuffer;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(canvasSelector.c_str(), &a);
    // Failure comes back as zero or a negative code, never as a usable handle.
    if (handle <= 0) {
        if (why) *why = "the browser gives no WebGL context on " + canvasSelector;
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(handle) != EMSCRIPTEN_RESULT_SUCCESS) {
        // No object owns the handle yet, so no destructor would release it.
        emscripten_webgl_destroy_context(handle);
        if (why) *why = "the WebGL context cannot be made current";
        return nullptr;
    }
    std::unique_ptr<WebGlContext> out(new WebGlContext);
    out->selector_ = canvasSelector;
    out->handle_ = handle;
    // Sized before returning, since the caller takes its first frame size from the drawing buffer.
    out->fitToPage();
    return out;
}

WebGlContext::~WebGlContext() {
    if (handle_ > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(handle_));
}

engine::Size WebGlContext::drawingBufferSize() const {
    int w = 0, h = 0;
    emscripten_webgl_get_drawing_buffer_size(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(handle_), &w, &h);
    return {float(w), float(h)};
}

bool WebGlContext::fitToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // 500.5 CSS pixels at ratio 1.5 give 750.75, so 751; a collapsed canvas still gets 1.
    const int w = std::max(1, int(std::lround(cssWidth * ratio)));
    const int h = std::max(1, int(std::lround(cssHeight * ratio)));
    int oldW = 0, oldH = 0;
    emscripten_get_canvas_element_size(selector_.c_str(), &oldW, &oldH);
    // Setting a canvas's size clears it, even to the same values.
    if (w == oldW && h == oldH) return false;
    emscripten_set_canvas_element_size(selector_.c_str(), w, h);
    return true;
}

}  // namespace web
