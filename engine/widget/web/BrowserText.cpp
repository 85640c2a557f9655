// Text for labels in the browser: the page's canvas 2D draws it in the browser's own fonts, which stand
// in for fontconfig and FreeType (the font look-up and the text renderer). A "font file" here is the
// family name the canvas is asked for.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>

#include "widget/FontLookup.h"
#include "widget/TextRender.h"

namespace {

constexpr const char* kFamilyPrefix = "browser-font:";

// Draws white text on a transparent canvas and returns malloc'd coverage bytes (width × height),
// or 0 when the canvas cannot be had. Lines break at '\n' and are centred, as the native renderer does.
// clang-format off
EM_JS(uint8_t*, drawTextCoverage, (const char* family, float pixelSize, const char* text, int* width, int* height), {
    const canvas = Module.textCanvas || (Module.textCanvas = document.createElement('canvas'));
    const ctx = canvas.getContext('2d', {willReadFrequently: true});
    if (!ctx) return 0;
    const font = pixelSize + 'px "' + UTF8ToString(family) + '", sans-serif';
    const lines = UTF8ToString(text).split('\n');
    ctx.font = font;
    const probe = ctx.measureText('Hg');
    const ascent = Math.ceil(probe.fontBoundingBoxAscent || pixelSize * 0.93);
    const descent = Math.ceil(probe.fontBoundingBoxDescent || pixelSize * 0.24);
    const lineHeight = ascent + descent;
    const widths = lines.map(line => Math.ceil(ctx.measureText(line).width));
    const w = Math.max(1, Math.max.apply(null, widths));
    const h = Math.max(1, lineHeight * lines.length);
    canvas.width = w;
    canvas.height = h;
    ctx.font = font;  // resizing a canvas resets its state
    ctx.clearRect(0, 0, w, h);
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    lines.forEach((line, i) => ctx.fillText(line, Math.floor((w - widths[i]) / 2), i * lineHeight + ascent));
    const rgba = ctx.getImageData(0, 0, w, h).data;
    const out = _malloc(w * h);
    for (let i = 0; i < w * h; ++i) HEAPU8[out + i] = rgba[i * 4 + 3];
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
    return out;
});
// clang-format on

}  // namespace

namespace engine {

std::string findFontFile(const std::string& family, bool* substituted, std::string* usedFamily) {
    // The browser falls back to its sans-serif silently; there is no file to miss.
    if (substituted) *substituted = false;
    if (usedFamily) *usedFamily = family;
    return kFamilyPrefix + family;
}

bool renderText(const std::string& fontFile, float pixelSize, const std::string& text, TextBitmap& out) {
    out = TextBitmap{};
    const std::string prefix = kFamilyPrefix;
    if (fontFile.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string family = fontFile.substr(prefix.size());
    int width = 0, height = 0;
    uint8_t* coverage =
        drawTextCoverage(family.c_str(), std::max(1.0f, std::round(pixelSize)), text.c_str(), &width, &height);
    if (!coverage) return false;
    out.width = width;
    out.height = height;
    out.alpha.assign(coverage, coverage + size_t(width) * size_t(height));
    std::free(coverage);
    return true;
}

}  // namespace engine
