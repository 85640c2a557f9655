/*
 * Turns cairo calls into reusable drawing steps and turns finished surfaces into PNG or JPEG
 * bytes. Path helpers only add an outline, which a later fill or stroke consumes, while the card
 * and text helpers draw at once. The text helpers share one font face: initFonts sets it before
 * the worker threads start, the workers only read it, and releaseFonts drops it after they end.
 * designSpace changes the context's transform, so it has to come before the drawing that uses
 * design points.
 */
#include "Paint.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace assetgen {

namespace {
cairo_font_face_t* boldFace = nullptr;

// The position in this list is the colour's number, so reordering or inserting entries recolours
// images that pick by number.
constexpr uint32_t kPalette[] = {0xE53950, 0x2F8FE0, 0x3DBB5A, 0xF2A81D, 0x9B51E0, 0x18B7B0, 0xF06AB0, 0x8A5A2B,
                                 0x2A3B9F, 0xD9D126, 0x555555, 0xFF7A2E, 0x6FD3F7, 0xB0123A, 0x7BC043, 0xC49BE8};
}  // namespace

// Splits 0xRRGGBB into parts from 0 to 1: 0xE8B23A gives 232/255, 178/255 and 58/255, about 0.91,
// 0.70 and 0.23.
Rgb rgb(uint32_t hex) { return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0}; }

// t = 0 gives a and t = 1 gives b; t is not clamped, so values outside 0 to 1 overshoot.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

Rgb palette(int n) {
    constexpr int count = int(sizeof kPalette / sizeof kPalette[0]);
    // The second modulo handles negative n, as C++ keeps the sign: with 16 colours, -1 % 16 is -1,
    // plus 16 is 15, the last colour; 16 wraps to 0.
    return rgb(kPalette[((n % count) + count) % count]);
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero radius would make the matrix impossible to invert and put the context into an error
    // state, hence the small minimum.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring keeps the path but drops the scale, so a later stroke has an even width instead of
    // being stretched with the ellipse.
    cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a 100 by 40 box with r = 30 gets 20, which makes
    // its short ends half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillWithEdge(cairo_t* cr, Rgb c, double edgeWidth, double alpha) {
    setColour(cr, c, alpha);
    if (edgeWidth <= 0) {
        cairo_fill(cr);
        return;
    }
    // The path has to survive the fill for the stroke to follow it. The stroke is centred on the
    // outline, so half of edgeWidth lies outside the shape.
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.35), alpha);
    cairo_set_line_width(cr, edgeWidth);
    cairo_stroke(cr);
}

void panelCard(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
    // The 4 pixel inset makes room for the border: its 6 pixel stroke reaches 3 pixels outwards,
    // leaving 1 pixel clear at the edge.
    roundedRectPath(cr, x + 4, y + 4, w - 8, h - 8, std::min(w, h) * 0.12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    Rgb top = lighter(c, 0.25), bottom = darker(c, 0.1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 0.95);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, rgb(0xE8B23A));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    roundedRectPath(cr, x + 14, y + 14, w - 28, h - 28, std::min(w, h) * 0.09);
    setColour(cr, {1, 1, 1}, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void initFonts() {
    if (boldFace) return;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    // Both substitution steps have to run before FcFontMatch, which expects a pattern with the
    // configured rules and defaults filled in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    boldFace = cairo_ft_font_face_create_for_pattern(match ? match : pattern);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
}

void releaseFonts() {
    if (boldFace) cairo_font_face_destroy(boldFace);
    boldFace = nullptr;
    // The order matters: cairo's caches hold fontconfig objects, so the face and the caches go
    // before FcFini. No other cairo object may still be alive at this point.
    cairo_debug_reset_static_data();
    FcFini();
}

static void useFont(cairo_t* cr, double size) {
    if (boldFace) cairo_set_font_face(cr, boldFace);
    cairo_set_font_size(cr, size);
}

double fitTextSize(cairo_t* cr, const std::string& text, double width, double maxSize) {
    useFont(cr, maxSize);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Text with no advance, such as an empty string, returns here and so never becomes the divisor
    // below. Otherwise the size shrinks in proportion: 200 wide at size 40 with 150 available
    // gives 30.
    if (ext.x_advance <= width || ext.x_advance <= 0) return maxSize;
    return maxSize * width / ext.x_advance;
}

void centredText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb fill, Rgb outline,
                 double outlineWidth) {
    useFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the inked box, not the baseline. With y = 100, y_bearing = -30 and height = 40 the
    // baseline goes to 110, and the ink spans 80 to 120.
    cairo_move_to(cr, x - ext.x_bearing - ext.width / 2, y - ext.y_bearing - ext.height / 2);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColour(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The outline is stroked first and the fill then covers its inner half, so about half of
        // outlineWidth shows and the letters keep their full weight.
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
}

void baselineText(cairo_t* cr, const std::string& text, double x, double baseline, double size, Rgb fill, Rgb outline,
                  double outlineWidth) {
    useFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Only x uses the ink box; y is the baseline itself, so letters with tails do not shift the
    // word as they would in centredText.
    cairo_move_to(cr, x - ext.x_bearing - ext.width / 2, baseline);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColour(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
}

void designSpace(cairo_t* cr, const Job& job) {
    cairo_matrix_t m;
    const Pt c = job.row->centre;
    // Flips y and moves the row's centre to the middle of the canvas. On a 200 by 100 canvas with
    // centre (300, 500) the offsets are -200 and 550, so (300, 500) lands on (100, 50) and (300,
    // 520) on (100, 30), higher up.
    cairo_matrix_init(&m, 1, 0, 0, -1, job.width() / 2.0 - c.x, job.height() / 2.0 + c.y);
    cairo_transform(cr, &m);  // relative, so a thumbnail can shrink a whole layer into its tile
}

static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    // cairo delivers the PNG in pieces, so each call appends to the vector passed as closure.
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> encodePng(cairo_surface_t* surface) {
    std::vector<uint8_t> out;
    cairo_surface_flush(surface);
    cairo_surface_write_to_png_stream(surface, appendBytes, &out);
    return out;
}

static void appendStb(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Alpha is dropped and cairo's colours are premultiplied, so see-through pixels would come out too
// dark; renderImage paints white first to keep the surface opaque.
std::vector<uint8_t> encodeJpeg(cairo_surface_t* surface, int quality) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* src = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgbBytes(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are found by stride, which may be larger than w * 4. Reading a pixel as one
            // 32-bit number makes the shifts right on either byte order.
            uint32_t p = *reinterpret_cast<const uint32_t*>(src + y * stride + x * 4);
            uint8_t* d = &rgbBytes[(size_t(y) * w + x) * 3];
            d[0] = (p >> 16) & 0xFF;
            d[1] = (p >> 8) & 0xFF;
            d[2] = p & 0xFF;
        }
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(appendStb, &out, w, h, 3, rgbBytes.data(), quality);
    return out;
}

}  // namespace assetgen
