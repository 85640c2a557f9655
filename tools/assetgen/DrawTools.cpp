// The tools of the spa and henna panels, as panel icons and as held under the finger.
// Held tools put their working tip where the hit area is (e.g. tweezers' tips at +(30, 120) from the image centre).
#include <cmath>
#include <cstring>
#include <string>

#include "Draw.h"
#include "Paint.h"

namespace assetgen {

namespace {

using ToolFn = void (*)(cairo_t*, double w, double h, Rgb c, int variant);

// The round caps reach half the width past both end points, and the cap style stays set on the
// context for later strokes.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void bowl(cairo_t* cr, double w, double h, Rgb c, int) {
    cairo_move_to(cr, w * 0.1, h * 0.45);
    cairo_curve_to(cr, w * 0.12, h * 0.95, w * 0.88, h * 0.95, w * 0.9, h * 0.45);
    cairo_close_path(cr);
    fillWithEdge(cr, rgb(0xFFFFFF), 4);
    // As wide as the bowl's top edge, from 0.1 to 0.9 of the width, so the filling hides the
    // straight line that closes the body.
    ellipsePath(cr, w / 2, h * 0.45, w * 0.4, h * 0.1);
    fillWithEdge(cr, c, 3);
}

void cream(cairo_t* cr, double w, double h, Rgb c, int) {
    // In an image of the bowl's proportions this lies within the bowl's opening, which is centred
    // at 0.45 h and is wider.
    ellipsePath(cr, w / 2, h * 0.43, w * 0.3, h * 0.1);
    setColour(cr, lighter(c, 0.3));
    cairo_fill(cr);
    ellipsePath(cr, w * 0.45, h * 0.36, w * 0.1, h * 0.06);
    setColour(cr, lighter(c, 0.6));
    cairo_fill(cr);
}

void brush(cairo_t* cr, double w, double h, Rgb c, int variant) {
    // variant 0: tip at the centre; 1: tip up and left, where the offset brush paints
    double tx = variant ? w * 0.25 : w / 2, ty = variant ? h * 0.14 : h / 2;
    // The handle starts down and right of the tip, so the tip itself stays clear at the painting
    // point. With variant 1 in a 200 by 200 image the tip is at (50, 28), 50 left and 72 up of the
    // centre.
    line(cr, tx + w * 0.12, ty + h * 0.1, w * 0.85, h * 0.95, 12, rgb(0x8A5A2B));
    ellipsePath(cr, tx, ty, w * 0.1, h * 0.09);
    fillWithEdge(cr, c, 3);
}

void restingBrush(cairo_t* cr, double w, double h, Rgb, int variant) {
    line(cr, w * 0.3, h * 0.3, w * 0.85, h * 0.12, 9, variant ? rgb(0xCCCCCC) : rgb(0x8A5A2B));
}

void label(cairo_t* cr, double w, double h, Rgb c, int) {
    roundedRectPath(cr, w * 0.3, h * 0.62, w * 0.4, h * 0.16, 6);
    fillWithEdge(cr, c, 2);
    centredText(cr, "MASK", w / 2, h * 0.7, h * 0.11, {1, 1, 1}, c, 0);
}

void rolledTowels(cairo_t* cr, double w, double h, Rgb c, int) {
    for (int k = 0; k < 3; ++k) {
        // The middle roll sits higher and overlaps its neighbours: it covers part of the left one
        // and is covered in turn by the right one.
        double x = w * (0.28 + 0.22 * k), y = h * (k == 1 ? 0.4 : 0.6);
        ellipsePath(cr, x, y, w * 0.14, h * 0.2);
        // The rolls take their own palette colours, so the colour of the row has no effect on this
        // tool.
        fillWithEdge(cr, palette(k + 3), 3);
        ellipsePath(cr, x, y, w * 0.05, h * 0.07);
        fillWithEdge(cr, lighter(palette(k + 3), 0.5), 2);
    }
    (void)c;
}

void sponge(cairo_t* cr, double w, double h, Rgb c, int) {
    roundedRectPath(cr, w * 0.1, h * 0.2, w * 0.8, h * 0.6, h * 0.2);
    fillWithEdge(cr, c, 4);
    for (int k = 0; k < 12; ++k) {
        // Four columns by three rows: k = 7 is column 3 of row 1, at 0.8 w and 0.5 h.
        ellipsePath(cr, w * (0.2 + (k % 4) * 0.2), h * (0.35 + (k / 4) * 0.15), 4, 3);
        setColour(cr, darker(c, 0.25));
        cairo_fill(cr);
    }
}

void tweezers(cairo_t* cr, double w, double h, Rgb c, int closed) {
    // The tip is a fraction of the image, so the image's size decides where it falls from the
    // centre: 120 by 280 puts it 30 right and about 120 up.
    const double tipX = w * 0.75, tipY = h * 0.07, baseX = w * 0.45, baseY = h * 0.95;
    // The arms share one base and part only at the tips, 28 apart when open and 4 when closed, so
    // the pinching point stays put.
    const double spread = closed ? 2 : 14;
    line(cr, baseX, baseY, tipX - spread, tipY, 9, c);
    line(cr, baseX, baseY, tipX + spread, tipY + 4, 9, darker(c, 0.15));
}

void roller(cairo_t* cr, double w, double h, Rgb c, int frame) {
    line(cr, w / 2, h * 0.2, w / 2, h * 0.95, 16, rgb(0x9B51E0));
    ellipsePath(cr, w / 2, h * 0.12, w * 0.3, h * 0.07);
    fillWithEdge(cr, c, 3);
    // Nine frames make one full turn; frame 3 stands at 120 degrees and frame 9 would look like
    // frame 0.
    double a = frame * 2 * M_PI / 9;  // the ball turns from frame to frame
    // The vertical swing is scaled separately from the horizontal one, so that the mark stays
    // inside the flattened ball at every angle.
    line(cr, w / 2 - std::cos(a) * w * 0.22, h * 0.12 - std::sin(a) * h * 0.04, w / 2 + std::cos(a) * w * 0.22,
         h * 0.12 + std::sin(a) * h * 0.04, 3, {1, 1, 1});
}

void dryer(cairo_t* cr, double w, double h, Rgb c, int) {
    roundedRectPath(cr, w * 0.38, h * 0.05, w * 0.24, h * 0.3, 10);  // nozzle, pointing up
    fillWithEdge(cr, darker(c, 0.2), 3);
    // The body overlaps the nozzle's lower end and hides the join; the handle then goes over the
    // body.
    ellipsePath(cr, w / 2, h * 0.42, w * 0.36, h * 0.15);
    fillWithEdge(cr, c, 4);
    roundedRectPath(cr, w * 0.42, h * 0.52, w * 0.16, h * 0.44, 10);
    fillWithEdge(cr, c, 4);
}

void sprayBottle(cairo_t* cr, double w, double h, Rgb c, int mist) {
    roundedRectPath(cr, w * 0.4, h * 0.1, w * 0.2, h * 0.12, 4);
    fillWithEdge(cr, rgb(0xFFFFFF), 3);
    roundedRectPath(cr, w * 0.22, h * 0.24, w * 0.56, h * 0.72, 24);
    fillWithEdge(cr, c, 4);
    // A mist of 0 draws no drops. The multipliers and remainders scatter the drops without a
    // random generator: k = 1 gives 0.67 w and 0.07 h, k = 2 gives 0.64 w and 0.04 h, all above
    // the bottle's cap.
    for (int k = 0; k < mist * 6; ++k) {
        ellipsePath(cr, w * (0.3 + (k * 37 % 40) / 100.0), h * (0.02 + (k * 13 % 8) / 100.0), 3, 3);
        setColour(cr, rgb(0x7CC8F8));
        cairo_fill(cr);
    }
}

void soap(cairo_t* cr, double w, double h, Rgb c, int) {
    roundedRectPath(cr, w * 0.12, h * 0.22, w * 0.76, h * 0.56, h * 0.25);
    fillWithEdge(cr, c, 4);
    centredText(cr, "SOAP", w / 2, h / 2, h * 0.2, {1, 1, 1}, darker(c, 0.4), 0);
}

void dish(cairo_t* cr, double w, double h, Rgb c, int) {
    ellipsePath(cr, w / 2, h * 0.7, w * 0.45, h * 0.16);
    fillWithEdge(cr, c, 4);
}

void bubbles(cairo_t* cr, double w, double h, Rgb, int) {
    for (int k = 0; k < 5; ++k) {
        ellipsePath(cr, w * (0.3 + k * 0.1), h * (0.25 + (k % 2) * 0.08), 10 + k * 2, 10 + k * 2);
        setColour(cr, rgb(0xBFE8FF), 0.8);
        cairo_fill(cr);
    }
}

void towel(cairo_t* cr, double w, double h, Rgb c, int) {
    roundedRectPath(cr, w * 0.1, h * 0.2, w * 0.8, h * 0.6, 12);
    fillWithEdge(cr, c, 4);
    cairo_rectangle(cr, w * 0.1, h * 0.62, w * 0.8, h * 0.08);
    setColour(cr, lighter(c, 0.5));
    cairo_fill(cr);
}

void waxPot(cairo_t* cr, double w, double h, Rgb c, int) {
    cairo_rectangle(cr, w * 0.2, h * 0.35, w * 0.6, h * 0.55);
    fillWithEdge(cr, rgb(0xDDDDDD), 4);
    // The wax surface is exactly as wide as the pot and covers its straight top edge.
    ellipsePath(cr, w / 2, h * 0.35, w * 0.3, h * 0.08);
    fillWithEdge(cr, c, 3);
}

void spatula(cairo_t* cr, double w, double h, Rgb c, int variant) {
    // variant 1 (held): the wax-laden end at 70 left and 80 up of the finger
    double tx = variant ? w * 0.15 : w * 0.35, ty = variant ? h * 0.14 : h * 0.3;
    line(cr, tx, ty, w * 0.85, h * 0.9, 14, rgb(0xC8A070));
    ellipsePath(cr, tx, ty, w * 0.1, h * 0.08);
    fillWithEdge(cr, c, 3);
}

void strip(cairo_t* cr, double w, double h, Rgb c, int) {
    roundedRectPath(cr, w * 0.3, h * 0.1, w * 0.4, h * 0.8, 8);
    fillWithEdge(cr, rgb(0xFAFAF5), 3);
    roundedRectPath(cr, w * 0.3, h * 0.1, w * 0.4, h * 0.14, 6);
    setColour(cr, c);
    cairo_fill(cr);
}

void box(cairo_t* cr, double w, double h, Rgb c, int) {
    cairo_rectangle(cr, w * 0.1, h * 0.45, w * 0.8, h * 0.45);
    fillWithEdge(cr, c, 4);
    centredText(cr, "WAX STRIPS", w / 2, h * 0.68, h * 0.09, {1, 1, 1}, darker(c, 0.4), 0);
}

void tube(cairo_t* cr, double w, double h, Rgb c, int squeezed) {
    // nozzle at the lower left, where the drip hangs from
    cairo_move_to(cr, w * 0.25, h * 0.55);
    // Squeezing narrows only the far end, from 0.6 h to 0.25 h; the nozzle's end keeps its place,
    // so the drip need not move between the two pictures.
    cairo_line_to(cr, w * 0.95, h * (squeezed ? 0.35 : 0.2));
    cairo_line_to(cr, w * 0.95, h * (squeezed ? 0.6 : 0.8));
    cairo_line_to(cr, w * 0.25, h * 0.75);
    cairo_close_path(cr);
    fillWithEdge(cr, c, 4);
    cairo_rectangle(cr, w * 0.12, h * 0.58, w * 0.14, h * 0.14);
    fillWithEdge(cr, rgb(0xFFFFFF), 3);
}

void creamDrip(cairo_t* cr, double w, double h, Rgb, int) {
    ellipsePath(cr, w / 2, h * 0.6, w * 0.4, h * 0.35);
    fillWithEdge(cr, rgb(0xFFFFFF), 2);
}

void cone(cairo_t* cr, double w, double h, Rgb c, int held) {
    // held: the tip at the lower left, where the henna line is drawn
    double tx = held ? w * 0.1 : w * 0.2, ty = held ? h * 0.93 : h * 0.85;
    // The tip is the first corner of the triangle, so held moves the tip alone while the wide end
    // stays where it is.
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, w * 0.62, h * 0.08);
    cairo_line_to(cr, w * 0.92, h * 0.3);
    cairo_close_path(cr);
    fillWithEdge(cr, c, 4);
    line(cr, w * 0.62, h * 0.08, w * 0.92, h * 0.3, 8, rgb(0xC2185B));
}

void lemon(cairo_t* cr, double w, double h, Rgb c, int) {
    ellipsePath(cr, w / 2, h / 2, w * 0.42, h * 0.4);
    fillWithEdge(cr, c, 4);
    ellipsePath(cr, w / 2, h / 2, w * 0.32, h * 0.3);
    setColour(cr, lighter(c, 0.5));
    cairo_fill(cr);
    // Eight spokes 45 degrees apart, ending just inside the pale flesh so that they don't touch
    // the rind.
    for (int k = 0; k < 8; ++k)
        line(cr, w / 2, h / 2, w / 2 + std::cos(k * M_PI / 4) * w * 0.3, h / 2 + std::sin(k * M_PI / 4) * h * 0.28, 2,
             c);
}

void plate(cairo_t* cr, double w, double h, Rgb c, int glow) {
    ellipsePath(cr, w / 2, h * 0.55, w * 0.47, h * 0.4);
    fillWithEdge(cr, glow ? lighter(c, 0.6) : c, 5);
    // The glow is a ring slightly larger than the plate, stroked last so that it lies over the
    // plate's edge.
    if (glow) {
        ellipsePath(cr, w / 2, h * 0.55, w * 0.49, h * 0.43);
        setColour(cr, rgb(0xFFF176), 0.9);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

void cloth(cairo_t* cr, double w, double h, Rgb c, int) {
    cairo_move_to(cr, w * 0.1, h * 0.3);
    cairo_curve_to(cr, w * 0.4, h * 0.1, w * 0.6, h * 0.4, w * 0.9, h * 0.2);
    cairo_line_to(cr, w * 0.9, h * 0.75);
    cairo_curve_to(cr, w * 0.6, h * 0.95, w * 0.4, h * 0.65, w * 0.1, h * 0.85);
    cairo_close_path(cr);
    fillWithEdge(cr, c, 4);
}

// Ties a name used in a row's label to the function that draws it.
struct ToolEntry {
    const char* name;
    ToolFn draw;
};

// The order is free, but the names must differ: the search in drawTool does not stop at the first
// match, so a repeated name would draw twice.
const ToolEntry kTools[] = {
    {"bowl", bowl},       {"cream", cream},         {"brush", brush},       {"restingbrush", restingBrush},
    {"label", label},     {"towels", rolledTowels}, {"sponge", sponge},     {"tweezers", tweezers},
    {"roller", roller},   {"dryer", dryer},         {"spray", sprayBottle}, {"soap", soap},
    {"dish", dish},       {"bubbles", bubbles},     {"towel", towel},       {"waxpot", waxPot},
    {"spatula", spatula}, {"strip", strip},         {"box", box},           {"tube", tube},
    {"drip", creamDrip},  {"cone", cone},           {"lemon", lemon},       {"plate", plate},
    {"cloth", cloth},
};

}  // namespace

// The label reads "name" or "name:variant". "roller:-1" in file 4 ends as the name "roller" with
// variant 4, while a plain "roller" gets variant 0. An unknown name draws no tool, leaving at most
// the tile.
void drawTool(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    if (job.row->param == 1) {  // a panel tile behind the icon
        roundedRectPath(cr, 6, 6, w - 12, h - 12, 20);
        setColour(cr, {1, 1, 1}, 0.55);
        cairo_fill(cr);
    }
    std::string name = job.row->label;
    int variant = 0;
    size_t colon = name.find(':');
    if (colon != std::string::npos) {
        // Read the number before the name is cut, as the cut drops it. std::stoi throws when no
        // number follows the colon, so a label must not end in one.
        variant = std::stoi(name.substr(colon + 1));
        name = name.substr(0, colon);
    }
    if (variant < 0) variant = job.i;  // ":-1" takes the variant from the file number (animation frames)
    for (const ToolEntry& t : kTools)
        if (name == t.name) t.draw(cr, w, h, rgb(job.row->colour), variant);
}

}  // namespace assetgen
