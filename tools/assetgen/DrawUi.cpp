// Screens and widgets: backgrounds, panels, buttons and the small pieces of the menus.
#include <algorithm>
#include <cmath>
#include <string>

#include "Draw.h"
#include "Paint.h"
#include "Tables.h"

namespace assetgen {

namespace {

// Replaces the first "%d" only, as plain text and not as a printf format, so other percent signs
// stay as they are. A label without it comes back unchanged.
std::string withNumber(const std::string& label, int n) {
    std::string out = label;
    size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
    return out;
}

void verticalGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to its source, so dropping ours here does not take the
    // gradient away from it.
    cairo_pattern_destroy(g);
}

// The petals reach exactly r from the centre: 0.55 r out plus their own 0.45 r.
void flower(cairo_t* cr, double x, double y, double r, Rgb petal, double alpha) {
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5;
        ellipsePath(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.45, r * 0.45);
    }
    // Neighbouring petals overlap, so all five are filled as one path; filled one by one, the
    // overlaps would show darker at low alpha.
    setColour(cr, petal, alpha);
    cairo_fill(cr);
    ellipsePath(cr, x, y, r * 0.28, r * 0.28);
    setColour(cr, rgb(0xFFD54A), alpha);
    cairo_fill(cr);
}

void tiles(cairo_t* cr, double w, double h, Rgb c) {
    setColour(cr, darker(c, 0.12), 0.5);
    cairo_set_line_width(cr, 3);
    for (double x = 0; x <= w; x += 80) cairo_move_to(cr, x, 0), cairo_line_to(cr, x, h * 0.62);
    for (double y = 0; y <= h * 0.62; y += 80) cairo_move_to(cr, 0, y), cairo_line_to(cr, w, y);
    cairo_stroke(cr);
    // The floor takes the lower 38 percent, starting where the upright tile lines stop.
    cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
    setColour(cr, darker(c, 0.25), 0.6);
    cairo_fill(cr);
}

void curtains(cairo_t* cr, double w, double h, Rgb c) {
    for (int side = 0; side < 2; ++side) {
        // dir mirrors one outline for both sides: the left curtain is measured from 0 rightward,
        // the right one from w leftward.
        double x0 = side ? w : 0, dir = side ? -1 : 1;
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + dir * 150, 0);
        cairo_curve_to(cr, x0 + dir * 90, h * 0.3, x0 + dir * 160, h * 0.5, x0 + dir * 60, h);
        cairo_line_to(cr, x0, h);
        cairo_close_path(cr);
        setColour(cr, darker(c, 0.35), 0.85);
        cairo_fill(cr);
    }
    // The rail goes on last, to cover the curtains' tops.
    cairo_rectangle(cr, 0, 0, w, 60);
    setColour(cr, rgb(0xE8B23A));
    cairo_fill(cr);
}

// The seed depends on the frame number, so each frame scatters its crosses differently but comes
// out the same on every run. Both w and h must be at least 1, as they serve as divisors below.
void sparkles(cairo_t* cr, double w, double h, int frame, Rgb c) {
    unsigned seed = 1234u + unsigned(frame) * 977u;
    for (int k = 0; k < 40; ++k) {
        seed = seed * 1103515245u + 12345u;
        // The low 8 bits are dropped before the remainder, because in this kind of generator they
        // repeat after a short run.
        double x = (seed >> 8) % unsigned(w);
        seed = seed * 1103515245u + 12345u;
        double y = (seed >> 8) % unsigned(h);
        // Radii cycle through 3, 5, 7 and 9, which gives arms of 6, 10, 14 and 18.
        double r = 3 + (k % 4) * 2;
        cairo_move_to(cr, x - r * 2, y), cairo_line_to(cr, x + r * 2, y);
        cairo_move_to(cr, x, y - r * 2), cairo_line_to(cr, x, y + r * 2);
        setColour(cr, lighter(c, 0.8), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

}  // namespace

// The row's label selects the theme, and layers go from back to front: gradient, curtains,
// flowers, then sparkles. A label that matches no theme leaves the plain gradient.
void drawBackground(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Rgb c = rgb(job.row->colour);
    const std::string& theme = job.row->label;
    verticalGradient(cr, w, h, lighter(c, 0.35), darker(c, 0.25));
    if (theme == "tiles") tiles(cr, w, h, c);
    if (theme == "curtain") curtains(cr, w, h, c);
    if (theme == "flowers" || theme == "curtain") {
        // Fixed strides and remainders spread the flowers: in a 640 wide image k = 5 gives 40 +
        // 865 % 580 = 325. The image must be more than 60 wide and 160 high by at least one whole
        // pixel, or the divisor would be zero or negative.
        for (int k = 0; k < 14; ++k)
            flower(cr, 40 + (k * 173) % int(w - 60), 90 + (k * 311) % int(h - 160), 26 + (k % 3) * 8,
                   lighter(palette(k), 0.3), 0.35);
    }
    // Only the sparkles depend on job.i, so files of one row differ in nothing else.
    if (theme == "stars" || theme == "flowers" || theme == "curtain") sparkles(cr, w, h, job.i, c);
    if (theme == "room") {
        cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
        setColour(cr, darker(c, 0.3), 0.7);
        cairo_fill(cr);
        for (int k = 0; k < 6; ++k) {
            // Six pale bars, 60 wide with gaps of 40, the last one ending at 600.
            cairo_rectangle(cr, 40 + k * 100, 40, 60, h * 0.65);
            setColour(cr, lighter(c, 0.5), 0.15);
            cairo_fill(cr);
        }
    }
}

void drawSolid(cairo_t* cr, const Job& job) {
    setColour(cr, rgb(job.row->colour));
    // Painting needs no path; it covers everything within the current clip.
    cairo_paint(cr);
}

void drawPanel(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Rgb c = rgb(job.row->colour);
    panelCard(cr, 0, 0, w, h, c);
    if (!job.row->label.empty()) {
        // The upper limit is 44 or 12 percent of the height, whichever is less: a panel 200 high
        // allows 24. The title's middle then moves with its size, so that large and small titles
        // keep a like distance from the top.
        double size = fitTextSize(cr, job.row->label, w * 0.8, std::min(44.0, h * 0.12));
        centredText(cr, job.row->label, w / 2, 20 + size * 0.8, size, {1, 1, 1}, darker(c, 0.5), 4);
    }
}

void drawHeaderFrame(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Rgb c = rgb(job.row->colour);
    // The header ends above the home button, which rests at 91..181 from the top.
    constexpr double kTop = 80, kBottom = 120, kBorder = 8;
    // One pass for the top band and one for the bottom band; y == 0 tells them apart, so the image
    // must be taller than 120. The space between the bands is not painted.
    for (double y : {0.0, h - kBottom}) {
        const double band = y == 0 ? kTop : kBottom;
        cairo_rectangle(cr, 0, y, w, band);
        setColour(cr, c, 0.95);
        cairo_fill(cr);
        // The gold border lies on the inner side of each band: from 72 to 80 in the top one, and
        // along the upper edge of the bottom one.
        cairo_rectangle(cr, 0, y == 0 ? kTop - kBorder : y, w, kBorder);
        setColour(cr, rgb(0xE8B23A));
        cairo_fill(cr);
    }
    centredText(cr, job.row->label, w / 2, (kTop - kBorder) / 2, 42, {1, 1, 1}, darker(c, 0.5), 5);
}

void drawRoundButton(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), r = std::min(w, h) / 2 - 4;
    const Rgb c = rgb(job.row->colour);
    ellipsePath(cr, w / 2, h / 2, r, r);
    // The inner circle is moved up and left by a third of the radius, which places the highlight
    // there and makes the button look raised.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2 - r / 3, h / 2 - r / 3, r / 6, w / 2, h / 2, r);
    Rgb hi = lighter(c, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Already filled, so our reference can go; setColour next replaces the gradient as the source.
    cairo_pattern_destroy(g);
    setColour(cr, {1, 1, 1});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    const std::string text = withNumber(job.row->label, job.i);
    double size = fitTextSize(cr, text, r * 1.6, r * 0.9);
    centredText(cr, text, w / 2, h / 2, size, {1, 1, 1}, darker(c, 0.5), 4);
}

void drawPillButton(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Rgb c = rgb(job.row->colour);
    // The radius is half the inset height, which makes both ends full half circles.
    roundedRectPath(cr, 4, 4, w - 8, h - 8, h / 2 - 4);
    fillWithEdge(cr, c, 0);
    // The outline is laid down again because fillWithEdge uses up the path before the white rim
    // can be stroked.
    roundedRectPath(cr, 4, 4, w - 8, h - 8, h / 2 - 4);
    setColour(cr, {1, 1, 1});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    const std::string text = withNumber(job.row->label, job.i);
    double size = fitTextSize(cr, text, w * 0.8, h * 0.5);
    centredText(cr, text, w / 2, h / 2, size, {1, 1, 1}, darker(c, 0.5), 4);
}

void drawLevelButton(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Rgb c = palette(job.i);
    roundedRectPath(cr, 6, 6, w - 12, h - 12, 30);
    fillWithEdge(cr, lighter(c, 0.15), 6);
    ellipsePath(cr, 80, h / 2, 52, 52);
    fillWithEdge(cr, rgb(0xFFFFFF), 4);
    centredText(cr, std::to_string(job.i), 80, h / 2, 60, c, c, 0);
    // The scene puts the video badge (70 x 60) in the middle of the card: the words keep right of it.
    const double textLeft = w / 2 + 35 + 10, textRight = w - 18, textMid = (textLeft + textRight) / 2;
    const std::string level = "LEVEL " + std::to_string(job.i);
    // The width offered is 10 less than the column, which leaves room for the letters' dark
    // outline. On a card 400 wide the column runs from 245 to 382.
    centredText(cr, level, textMid, h * 0.36, fitTextSize(cr, level, textRight - textLeft - 10, 34), {1, 1, 1},
                darker(c, 0.5), 4);
    // Every card's name in the one size the longest name fits at, on one baseline.
    double size = 28;
    const std::vector<std::string>& names = levelTitles();
    // Goes through all the names, not just this card's, so every card arrives at the same size.
    for (const std::string& name : names) size = std::min(size, fitTextSize(cr, name, textRight - textLeft - 8, 28));
    // A file number outside the list of names gives an empty title instead of reading past the
    // list.
    const std::string name = job.i >= 1 && job.i <= int(names.size()) ? names[size_t(job.i - 1)] : "";
    baselineText(cr, name, textMid, h * 0.78, size, rgb(0xFFF3C4), darker(c, 0.5), 3);
}

void drawVideoBadge(cairo_t* cr, const Job& job) {
    // A padlock (the badge shows only on locked levels) with the video's play sign on its body.
    const double w = job.width(), h = job.height();
    // With y pointing down, the arc from pi to 2 pi passes over the top. The right leg continues
    // it; the left leg is a separate piece that ends where the arc began.
    cairo_arc(cr, w / 2, h * 0.36, w * 0.22, M_PI, 2 * M_PI);  // shackle
    cairo_line_to(cr, w / 2 + w * 0.22, h * 0.45);
    cairo_move_to(cr, w / 2 - w * 0.22, h * 0.45);
    cairo_line_to(cr, w / 2 - w * 0.22, h * 0.36);
    setColour(cr, rgb(0x6D6F73));
    cairo_set_line_width(cr, 8);
    // The same path is stroked twice, dark at 8 and light at 4, which leaves a dark edge 2 wide on
    // either side.
    cairo_stroke_preserve(cr);
    setColour(cr, rgb(0xC9CDD2));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The body starts at 0.4 h, above the ends of the shackle at 0.45 h, and so must be drawn
    // after them.
    roundedRectPath(cr, 3, h * 0.4, w - 6, h * 0.57, 9);  // body
    fillWithEdge(cr, rgb(0xE53935), 3);
    cairo_move_to(cr, w * 0.4, h * 0.52);
    cairo_line_to(cr, w * 0.66, h * 0.685);
    cairo_line_to(cr, w * 0.4, h * 0.85);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

void drawCloseButton(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), r = std::min(w, h) / 2 - 4;
    ellipsePath(cr, w / 2, h / 2, r, r);
    fillWithEdge(cr, rgb(job.row->colour), 4);
    setColour(cr, {1, 1, 1});
    cairo_set_line_width(cr, r * 0.25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // With the round caps an arm of the cross reaches about 0.76 r, well within the disc.
    const double d = r * 0.45;
    cairo_move_to(cr, w / 2 - d, h / 2 - d), cairo_line_to(cr, w / 2 + d, h / 2 + d);
    cairo_move_to(cr, w / 2 + d, h / 2 - d), cairo_line_to(cr, w / 2 - d, h / 2 + d);
    cairo_stroke(cr);
}

void drawArrowButton(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), r = std::min(w, h) / 2 - 4;
    ellipsePath(cr, w / 2, h / 2, r, r);
    fillWithEdge(cr, rgb(job.row->colour), 4);
    // Goes clockwise from the shaft's upper left corner. The shaft is 0.4 r thick, the head 1.0 r
    // high, and the point lies 0.6 r right of the centre.
    cairo_move_to(cr, w / 2 - r * 0.45, h / 2 - r * 0.2);
    cairo_line_to(cr, w / 2 + 0.05 * r, h / 2 - r * 0.2);
    cairo_line_to(cr, w / 2 + 0.05 * r, h / 2 - r * 0.5);
    cairo_line_to(cr, w / 2 + r * 0.6, h / 2);
    cairo_line_to(cr, w / 2 + 0.05 * r, h / 2 + r * 0.5);
    cairo_line_to(cr, w / 2 + 0.05 * r, h / 2 + r * 0.2);
    cairo_line_to(cr, w / 2 - r * 0.45, h / 2 + r * 0.2);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

void drawRing(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), r = std::min(w, h) / 2 - 4;
    const Rgb c = rgb(job.row->colour);
    // A param of zero or less means 24 rays.
    const int rays = job.row->param > 0 ? job.row->param : 24;
    for (int k = 0; k < rays; ++k) {
        // A ray fills half of its step, so gaps and rays are equally wide: 24 rays give a step of
        // 15 degrees with 7.5 filled. An odd number of rays would put two of the same tint side by
        // side at the start.
        double a0 = k * 2 * M_PI / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, w / 2 + std::cos(a0) * r * 0.55, h / 2 + std::sin(a0) * r * 0.55);
        cairo_arc(cr, w / 2, h / 2, r, a0, a1);
        // The inner arc must run backwards; a plain arc from a1 to a0 would go the long way round
        // the ring.
        cairo_arc_negative(cr, w / 2, h / 2, r * 0.55, a1, a0);
        cairo_close_path(cr);
        setColour(cr, k % 2 ? c : lighter(c, 0.5), k % 2 ? 0.75 : 0.45);
        cairo_fill(cr);
    }
}

void drawWordArt(cairo_t* cr, const Job& job) {
    const double w = job.width();
    double h = job.height();
    const Rgb c = rgb(job.row->colour);
    std::string text = job.row->label;
    size_t cut = text.find('|');
    // Only the first bar splits the label; any later one stays in the second line. With nothing
    // after the bar, the text is laid out as a single line.
    std::string second = cut == std::string::npos ? "" : text.substr(cut + 1);
    if (cut != std::string::npos) text = text.substr(0, cut);
    // Taken off before the rows are placed: a height of 200 with a margin of 20 leaves 180, so two
    // lines centre at 45 and 135, and a single one at 90.
    h -= job.row->param;  // a margin kept clear at the bottom
    const double rows = second.empty() ? 1 : 2;
    double size = fitTextSize(cr, text, w * 0.92, h / rows * 0.75);
    centredText(cr, text, w / 2, h / (rows * 2), size, c, rgb(0xFFFFFF), size / 7);
    if (!second.empty()) {
        double s2 = fitTextSize(cr, second, w * 0.92, h / rows * 0.7);
        centredText(cr, second, w / 2, h * 0.75, s2, lighter(c, 0.2), rgb(0x5A1030), s2 / 7);
    }
}

void drawHangingLantern(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Rgb c = rgb(job.row->colour);
    // The lantern hangs off the middle, to the left when param is 1 and otherwise to the right.
    const double x = w * (job.row->param == 1 ? 0.4 : 0.6);
    setColour(cr, rgb(0xC89B2A));
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, x, 0), cairo_line_to(cr, x, h * 0.35);
    cairo_stroke(cr);
    ellipsePath(cr, x, h * 0.6, w * 0.36, h * 0.25);
    fillWithEdge(cr, c, 4);
    // Three ribs: the outer two bulge to the sides, and k = 0 gives a straight one down the
    // middle.
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, x + k * w * 0.18, h * 0.37),
            cairo_curve_to(cr, x + k * w * 0.3, h * 0.6, x + k * w * 0.3, h * 0.6, x + k * w * 0.18, h * 0.83);
    }
    setColour(cr, rgb(0xFFE08A), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    flower(cr, x, h * 0.92, w * 0.12, rgb(0xFFE08A), 1);
}

void drawPlayOnRope(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Pt button{w / 2, h - 291.0};  // the hit area sits at (105, 291) of this image
    setColour(cr, rgb(0xC89B2A));
    cairo_set_line_width(cr, 6);
    // The rope stops 60 above the button's centre, inside its radius of 72, so the disc drawn next
    // hides the end.
    cairo_move_to(cr, button.x, 0), cairo_line_to(cr, button.x, button.y - 60);
    cairo_stroke(cr);
    ellipsePath(cr, button.x, button.y, 72, 72);
    fillWithEdge(cr, rgb(0x3DBB5A), 6);
    cairo_move_to(cr, button.x - 22, button.y - 32);
    cairo_line_to(cr, button.x + 34, button.y);
    cairo_line_to(cr, button.x - 22, button.y + 32);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    centredText(cr, "PLAY", button.x, button.y + 100, 34, {1, 1, 1}, rgb(0x1E6B30), 5);
}

void drawPointingHand(cairo_t* cr, const Job& job) {
    // The finger points down, its tip on the bottom edge: the scenes put the hand above a panel tool at 0°
    // and turn it to -90° (anticlockwise) to point right, at the shower tap, a strip or a cream patch.
    const double w = job.width(), h = job.height();
    const Rgb skin = rgb(0xF6C9A0);
    // The parts are painted from back to front: the palm covers the cuff's lower edge and the
    // thumb's root, and the pointing finger covers the inner ends of the folded ones.
    roundedRectPath(cr, w * 0.3, h * 0.02, w * 0.44, h * 0.1, 6);  // sleeve cuff
    fillWithEdge(cr, rgb(0x2F8FE0), 3);
    ellipsePath(cr, w * 0.22, h * 0.4, w * 0.1, h * 0.13);  // thumb
    fillWithEdge(cr, skin, 3);
    roundedRectPath(cr, w * 0.2, h * 0.09, w * 0.62, h * 0.44, 24);  // palm
    fillWithEdge(cr, skin, 4);
    for (int k = 0; k < 3; ++k) {
        roundedRectPath(cr, w * 0.56, h * (0.27 + k * 0.09), w * 0.3, h * 0.09, 10);  // folded fingers
        fillWithEdge(cr, skin, 3);
    }
    roundedRectPath(cr, w * 0.38, h * 0.36, w * 0.2, h * 0.62, 10);  // pointing finger
    fillWithEdge(cr, skin, 4);
    roundedRectPath(cr, w * 0.41, h * 0.85, w * 0.14, h * 0.1, 5);  // nail, at the tip
    fillWithEdge(cr, rgb(0xFBE3E8), 2);
}

// Seven stops run once round the colour wheel, and red stands at both ends.
void drawSliderTrack(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    for (int k = 0; k <= 6; ++k) {
        double hue = k / 6.0 * 6;
        // Each channel is a clamped ramp of the hue from 0 to 6: k = 1 gives (1, 1, 0), yellow,
        // and k = 4 gives (0, 0, 1), blue. The ramps are straight between whole hues, so cairo's
        // blending between stops loses nothing.
        double r = std::clamp(std::fabs(hue - 3) - 1, 0.0, 1.0), gg = std::clamp(2 - std::fabs(hue - 2), 0.0, 1.0),
               b = std::clamp(2 - std::fabs(hue - 4), 0.0, 1.0);
        cairo_pattern_add_color_stop_rgb(g, k / 6.0, r, gg, b);
    }
    roundedRectPath(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, {1, 1, 1});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawSliderFill(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    // The same outline as the track's, so the two match when their images are of one size.
    roundedRectPath(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
    setColour(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
}

void drawSliderThumb(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    ellipsePath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
    fillWithEdge(cr, rgb(0xFFFFFF), 4);
    ellipsePath(cr, w / 2, h / 2, w / 5, h / 5);
    setColour(cr, rgb(job.row->colour));
    cairo_fill(cr);
}

void drawSpeakerButton(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), r = std::min(w, h) / 2 - 4;
    ellipsePath(cr, w / 2, h / 2, r, r);
    fillWithEdge(cr, rgb(job.row->colour), 4);
    // The icon's numbers are meant for a radius of 40, and s scales them to the real one.
    const double s = r / 40;
    cairo_move_to(cr, w / 2 - 22 * s, h / 2 - 10 * s);
    cairo_line_to(cr, w / 2 - 10 * s, h / 2 - 10 * s);
    cairo_line_to(cr, w / 2 + 6 * s, h / 2 - 24 * s);
    cairo_line_to(cr, w / 2 + 6 * s, h / 2 + 24 * s);
    cairo_line_to(cr, w / 2 - 10 * s, h / 2 + 10 * s);
    cairo_line_to(cr, w / 2 - 22 * s, h / 2 + 10 * s);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_set_line_width(cr, 4 * s);
    if (job.row->param == 1) {
        setColour(cr, rgb(0xE53935));
        cairo_set_line_width(cr, 7 * s);
        // Each end lies about 39.6 s from the centre, so the slash just spans the disc.
        cairo_move_to(cr, w / 2 - 28 * s, h / 2 + 28 * s), cairo_line_to(cr, w / 2 + 28 * s, h / 2 - 28 * s);
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, w / 2 + 8 * s, h / 2, 14 * s, -0.8, 0.8);
        // Stroked before the second wave is begun, because cairo would otherwise join the two arcs
        // with a line.
        cairo_stroke(cr);
        cairo_arc(cr, w / 2 + 8 * s, h / 2, 24 * s, -0.8, 0.8);
        cairo_stroke(cr);
    }
}

// The label picks the icon: gear, levels or share. Other labels are written on the button as text.
void drawSettingItem(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), r = std::min(w, h) / 2 - 4;
    ellipsePath(cr, w / 2, h / 2, r, r);
    fillWithEdge(cr, rgb(job.row->colour), 4);
    const std::string& what = job.row->label;
    setColour(cr, {1, 1, 1});
    if (what == "gear") {
        for (int k = 0; k < 8; ++k) {
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, k * M_PI / 4);
            cairo_rectangle(cr, -r * 0.12, -r * 0.72, r * 0.24, r * 0.3);
            // The restore undoes the turn but keeps the path, which is not part of the saved
            // state, so the eight teeth gather for one fill.
            cairo_restore(cr);
        }
        cairo_fill(cr);
        ellipsePath(cr, w / 2, h / 2, r * 0.48, r * 0.48);
        cairo_fill(cr);
        ellipsePath(cr, w / 2, h / 2, r * 0.2, r * 0.2);
        // The hole is not cut out but painted over in the button's own colour.
        setColour(cr, rgb(job.row->colour));
        cairo_fill(cr);
    } else if (what == "levels") {
        // Two by two squares of 0.44 r at steps of 0.56 r, so the grid spans -0.5 r to 0.5 r and
        // is centred.
        for (int k = 0; k < 4; ++k)
            roundedRectPath(cr, w / 2 - r * 0.5 + (k % 2) * r * 0.56, h / 2 - r * 0.5 + (k / 2) * r * 0.56, r * 0.44,
                            r * 0.44, 4);
        cairo_fill(cr);
    } else if (what == "share") {
        Pt p[3] = {{w / 2 + r * 0.35, h / 2 - r * 0.4}, {w / 2 - r * 0.4, h / 2}, {w / 2 + r * 0.35, h / 2 + r * 0.4}};
        cairo_set_line_width(cr, r * 0.12);
        cairo_move_to(cr, p[0].x, p[0].y), cairo_line_to(cr, p[1].x, p[1].y), cairo_line_to(cr, p[2].x, p[2].y);
        cairo_stroke(cr);
        // The dots come after the lines, to cover their ends and the corner at the middle point.
        for (Pt q : p) ellipsePath(cr, q.x, q.y, r * 0.18, r * 0.18);
        cairo_fill(cr);
    } else {
        double size = fitTextSize(cr, what, r * 1.5, r * 0.7);
        centredText(cr, what, w / 2, h / 2, size, {1, 1, 1}, darker(rgb(job.row->colour), 0.5), 3);
    }
}

}  // namespace assetgen
