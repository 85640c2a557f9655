#pragma once
// Small drawing helpers shared by the recipes: colours, shapes, text and image encoding.
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

#include "Asset.h"

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb rgb(uint32_t hex);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);
Rgb darker(Rgb c, double t);
// The n-th colour of a fixed palette of clearly different colours (any n).
Rgb palette(int n);

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// Fill the current path with c and stroke it with a darker edge.
void fillWithEdge(cairo_t* cr, Rgb c, double edgeWidth, double alpha = 1.0);
// A rounded panel card filling the rectangle (pixels), as every panel image is drawn.
void panelCard(cairo_t* cr, double x, double y, double w, double h, Rgb c);

// Makes the font used for every word (DejaVu Sans Bold through fontconfig); call once before threads start.
void initFonts();
// Frees the font and the font libraries' caches; call once after the last drawing.
void releaseFonts();
// Draws text centred on (x, y) in the current user space, which must not be flipped.
void centredText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb fill, Rgb outline,
                 double outlineWidth = 0);
// Largest font size (up to maxSize) at which text fits into width.
double fitTextSize(cairo_t* cr, const std::string& text, double width, double maxSize);
// Text centred across x and standing on the baseline, so that words drawn alike line up whatever their letters.
void baselineText(cairo_t* cr, const std::string& text, double x, double baseline, double size, Rgb fill, Rgb outline,
                  double outlineWidth);

// Maps design points (y up) onto the job's canvas, given where the sprite's centre is placed.
void designSpace(cairo_t* cr, const Job& job);

std::vector<uint8_t> encodePng(cairo_surface_t* surface);
std::vector<uint8_t> encodeJpeg(cairo_surface_t* surface, int quality);

}  // namespace assetgen
