// A labelled overview of a generated folder, to look at the whole set at once.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "Output.h"
#include "Paint.h"

namespace assetgen {

namespace {

// Sheet geometry in pixels: an image gets a 128 by 128 cell with a 22 pixel label strip below it,
// twelve cells to a row.
constexpr int kCell = 128, kLabel = 22, kColumns = 12;

// Returns a new surface that the caller must destroy, or null when the file cannot be read or
// decoded.
cairo_surface_t* loadImage(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixels + (size_t(y) * w + x) * 4;
            const uint32_t a = p[3];
            // stb gives straight RGBA bytes, while Cairo's ARGB32 wants a native-endian word with
            // the colour premultiplied by alpha: red 200 at alpha 128 is stored as 200 * 128 / 255
            // = 100.
            const uint32_t v = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
            *reinterpret_cast<uint32_t*>(dst + y * stride + x * 4) = v;
        }
    // Cairo has to be told about pixels written directly into its buffer, or it may go on using
    // what it had cached.
    cairo_surface_mark_dirty(s);
    stbi_image_free(pixels);
    return s;
}

}  // namespace

// An empty group takes the images of all groups. The result is 1 when there is no manifest, no
// image matches or the PNG cannot be written, otherwise 0.
int contactSheet(const std::string& fromDir, const std::string& outPng, const std::string& group) {
    std::ifstream in(fromDir + "/manifest.json");
    if (!in) {
        std::fprintf(stderr, "assetgen: no manifest in %s\n", fromDir.c_str());
        return 1;
    }
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> files;
    for (const auto& a : manifest["assets"])
        if (a.value("kind", "") == "image" && (group.empty() || a.value("group", "") == group))
            files.push_back(a.value("file", ""));
    if (files.empty()) return 1;
    initFonts();
    // Rounds up so that a part-filled last row gets its space: 25 files need (25 + 11) / 12 = 3
    // rows.
    const int rows = int((files.size() + kColumns - 1) / kColumns);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * kCell, rows * (kCell + kLabel));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_paint(cr);
    for (size_t k = 0; k < files.size(); ++k) {
        const double x = double(k % kColumns) * kCell, y = double(k / kColumns) * (kCell + kLabel);
        for (int cy = 0; cy < kCell - 4; cy += 12)  // a checkerboard shows what is transparent
            for (int cx = 0; cx < kCell - 4; cx += 12) {
                cairo_rectangle(cr, x + 2 + cx, y + 2 + cy, 12, 12);
                double shade = ((cx + cy) / 12) % 2 ? 0.75 : 0.6;
                cairo_set_source_rgb(cr, shade, shade, shade);
                cairo_fill(cr);
            }
        // An image that fails to load leaves its checkerboard and label in place, so the gap is
        // visible on the sheet.
        if (cairo_surface_t* img = loadImage(fromDir + "/" + files[k])) {
            const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // The smaller ratio fits the whole image without distortion, and it also enlarges
            // small ones. A 248 by 62 image gets min(0.5, 2) = 0.5 and is centred as 124 by 31.
            const double scale = std::min((kCell - 4) / w, (kCell - 4) / h);
            cairo_save(cr);
            cairo_translate(cr, x + 2 + (kCell - 4 - w * scale) / 2, y + 2 + (kCell - 4 - h * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(img);
        }
        // Drops the extension. A name without a dot stays whole, because substr takes npos as "to
        // the end".
        std::string label = files[k].substr(0, files[k].rfind('.'));
        const double size = fitTextSize(cr, label, kCell - 6, 11);
        centredText(cr, label, x + kCell / 2.0, y + kCell + kLabel / 2.0, size, {1, 1, 1}, {0, 0, 0}, 0);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, outPng.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    releaseFonts();
    std::printf("assetgen: %zu images on %s\n", files.size(), outPng.c_str());
    return ok ? 0 : 1;
}

// Paints the layers in list order, later ones over earlier ones, on a transparent canvas. An image
// that cannot be loaded makes the result 1, but the remaining layers are still drawn and the
// picture is still written.
int composeScene(const std::string& fromDir, const std::string& outPng, const std::vector<std::string>& layers) {
    cairo_surface_t* scene = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    cairo_t* cr = cairo_create(scene);
    int missing = 0;
    for (const std::string& layer : layers) {  // "file@x,y": the image centred on design point (x, y), y up
        const size_t at = layer.rfind('@'), comma = layer.rfind(',');
        if (at == std::string::npos || comma == std::string::npos || comma < at) continue;
        const double x = std::atof(layer.substr(at + 1, comma - at - 1).c_str());
        const double y = std::atof(layer.substr(comma + 1).c_str());
        cairo_surface_t* img = loadImage(fromDir + "/" + layer.substr(0, at));
        if (!img) {
            ++missing;
            continue;
        }
        const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        // Turns the y-up centre into Cairo's y-down top-left corner: a 100 by 60 image at 320,568
        // starts at pixel (270, 538).
        cairo_set_source_surface(cr, img, x - w / 2, (1136 - y) - h / 2);
        cairo_paint(cr);
        cairo_surface_destroy(img);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(scene, outPng.c_str());
    cairo_surface_destroy(scene);
    return missing == 0 ? 0 : 1;
}

}  // namespace assetgen
