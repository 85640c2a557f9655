// Henna: the hand and the leg, their shadow and lemon tint, and eight designs drawn in black and in red
// from the same geometry, so that the red form lies exactly on the black one.
#include <cmath>

#include "Draw.h"
#include "HennaPoints.h"
#include "Pose.h"

namespace assetgen {

namespace {

// Any label other than "leg" is treated as the hand, here and in all the functions that ask.
bool isLeg(const Job& job) { return job.row->label == "leg"; }
const std::vector<Pt>& pointsOf(bool leg) { return leg ? legPoints() : handPoints(); }

// The corner radius is half the width, which makes both ends round as long as h is not less than
// w. Cairo keeps path points already transformed, so the restore undoes the rotation for later
// shapes without moving this one.
void capsule(cairo_t* cr, Pt centre, double w, double h, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, degrees * M_PI / 180);
    roundedRectPath(cr, -w / 2, -h / 2, w, h, w / 2);
    cairo_restore(cr);
}

// A hand with spread fingers (pointing up) and a foot in profile (toes to the right), drawn around the
// check points; a small disc on every point keeps each one on the skin whatever the outline.
void skinPath(cairo_t* cr, bool leg, double grow) {
    cairo_new_path(cr);
    for (Pt p : pointsOf(leg)) ellipsePath(cr, p.x, p.y, 30 + grow, 30 + grow);
    if (leg) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 30 - grow, 1070);
        cairo_line_to(cr, 40 - grow, 420);
        cairo_curve_to(cr, 40 - grow, 330 - grow, 200, 350 - grow, 330, 345 - grow);
        cairo_curve_to(cr, 450, 340 - grow, 540, 360 - grow, 560 + grow, 420);
        cairo_curve_to(cr, 580 + grow, 520, 575 + grow, 700, 540, 740 + grow);
        cairo_curve_to(cr, 460, 800 + grow, 380, 830 + grow, 340 + grow, 860);
        cairo_line_to(cr, 340 + grow, 1070);
        cairo_close_path(cr);
        // Little toe at the bottom, the big toe at the top; the big toe's tip keeps clear of the screen's edge.
        for (int k = 0; k < 5; ++k)
            capsule(cr, {568.0 + k * 3, 450.0 + k * 62}, 50 + k * 4 + 2 * grow, 58 + k * 5 + 2 * grow, 90);
    } else {
        capsule(cr, {305, 280}, 260 + 2 * grow, 420, 0);                                  // wrist and arm
        roundedRectPath(cr, 75 - grow, 410 - grow, 470 + 2 * grow, 420 + 2 * grow, 130);  // palm
        capsule(cr, {92, 735}, 84 + 2 * grow, 210 + 2 * grow, -22);                       // thumb
        const Pt fingers[] = {{160, 860}, {252, 875}, {358, 875}, {452, 850}};
        const double lengths[] = {200, 220, 215, 190};
        for (int k = 0; k < 4; ++k) capsule(cr, fingers[k], 94 + 2 * grow, lengths[k] + 2 * grow, (k - 1.5) * 5);
    }
}

// Fills the shape opaque in a group and then paints the group once, so alpha applies evenly to the
// whole silhouette. The winding rule lets the overlapping pieces join, where even-odd would punch
// holes in them.
void fillSkin(cairo_t* cr, bool leg, Rgb c, double alpha, double grow) {
    cairo_save(cr);
    cairo_push_group(cr);
    skinPath(cr, leg, grow);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColour(cr, c);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void motif(cairo_t* cr, Pt p, int kind, double r, Rgb c) {
    setColour(cr, c);
    cairo_set_line_width(cr, 3);
    switch (kind) {
        case 0:  // flower
            for (int k = 0; k < 6; ++k) {
                double a = k * M_PI / 3;
                ellipsePath(cr, p.x + std::cos(a) * r * 0.6, p.y + std::sin(a) * r * 0.6, r * 0.35, r * 0.35);
            }
            cairo_stroke(cr);
            ellipsePath(cr, p.x, p.y, r * 0.25, r * 0.25);
            cairo_fill(cr);
            break;
        case 1:  // paisley
            cairo_move_to(cr, p.x, p.y - r);
            cairo_curve_to(cr, p.x + r * 1.2, p.y - r * 0.6, p.x + r * 0.8, p.y + r, p.x, p.y + r * 0.9);
            cairo_curve_to(cr, p.x - r * 0.9, p.y + r * 0.6, p.x - r * 0.6, p.y - r * 0.2, p.x, p.y - r);
            cairo_stroke(cr);
            ellipsePath(cr, p.x + r * 0.1, p.y + r * 0.2, r * 0.3, r * 0.3);
            cairo_fill(cr);
            break;
        case 2:  // rings and dots
            for (double k : {0.4, 0.8}) ellipsePath(cr, p.x, p.y, r * k, r * k);
            cairo_stroke(cr);
            for (int k = 0; k < 8; ++k)
                ellipsePath(cr, p.x + std::cos(k * M_PI / 4) * r * 1.05, p.y + std::sin(k * M_PI / 4) * r * 1.05, 2.5,
                            2.5);
            cairo_fill(cr);
            break;
        default:  // leaf sprig
            cairo_move_to(cr, p.x - r, p.y - r);
            cairo_line_to(cr, p.x + r, p.y + r);
            cairo_stroke(cr);
            for (int k = -1; k <= 1; ++k) {
                ellipsePath(cr, p.x + k * r * 0.6 - r * 0.25, p.y + k * r * 0.6 + r * 0.25, r * 0.25, r * 0.14);
                ellipsePath(cr, p.x + k * r * 0.6 + r * 0.25, p.y + k * r * 0.6 - r * 0.25, r * 0.25, r * 0.14);
            }
            cairo_fill(cr);
    }
}

void design(cairo_t* cr, bool leg, int number, Rgb c) {
    const std::vector<Pt>& points = pointsOf(leg);
    cairo_save(cr);
    skinPath(cr, leg, -6);
    cairo_clip(cr);
    const int kind = (number - 1) % 4;
    const double r = 14 + ((number - 1) / 4) * 5;
    for (size_t k = 0; k < points.size(); ++k)
        if ((k + number) % (number > 4 ? 1 : 2) == 0 || number <= 2)
            motif(cr, points[k], (kind + int(k) * (number > 6)) % 4, r, c);
    setColour(cr, c);
    cairo_set_line_width(cr, number % 2 ? 2.5 : 4);
    for (size_t k = 0; k + 1 < points.size(); ++k) {  // vines between neighbouring points
        Pt a = points[k], b = points[k + 1];
        if (std::hypot(a.x - b.x, a.y - b.y) > 90) continue;
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, (a.x + b.x) / 2 + 12, (a.y + b.y) / 2 - 12, (a.x + b.x) / 2 - 12, (a.y + b.y) / 2 + 12, b.x,
                       b.y);
    }
    cairo_stroke(cr);
    Pt centre = leg ? Pt{300, 590} : Pt{310, 600};
    for (int ring = 1; ring <= 2 + number % 3; ++ring) {  // the central mandala grows with the number
        ellipsePath(cr, centre.x, centre.y, ring * 16.0, ring * 16.0);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void drawHennaSkin(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    fillSkin(cr, isLeg(job), rgb(kSkin), 1.0, 0);
    setColour(cr, darker(rgb(kSkin), 0.25));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (isLeg(job)) {  // the gaps between the toes
        for (int k = 1; k < 5; ++k)
            cairo_move_to(cr, 550 + k * 4, 419 + k * 62), cairo_line_to(cr, 584 + k * 4, 419 + k * 62);
    } else {  // the gaps between the fingers and the thumb's fold
        for (double x : {206.0, 305.0, 405.0}) cairo_move_to(cr, x, 800), cairo_line_to(cr, x, 900);
        cairo_move_to(cr, 120, 610), cairo_curve_to(cr, 170, 660, 180, 720, 150, 790);
    }
    cairo_stroke(cr);
}

void drawHennaShadow(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    // Grown by 8 on the same outline, so a rim of shadow still shows when the skin lies over it.
    fillSkin(cr, isLeg(job), {0.25, 0.15, 0.1}, 0.35, 8);
}

void drawLemonMask(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    // Uses the skin's own outline with no growth, so the tint ends exactly where the skin does.
    fillSkin(cr, isLeg(job), rgb(0xF5E04A), 0.55, 0);
}

void drawHennaDesign(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    // The row's colour is the only thing that tells the black form from the red one.
    design(cr, isLeg(job), job.i, rgb(job.row->colour));
}

void drawHennaThumb(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const bool leg = isLeg(job);
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 18);
    fillWithEdge(cr, rgb(0xFFF3E0), 4);
    cairo_save(cr);
    const double scale = (w - 24) / 560.0;
    const double top = leg ? 900 : 1000;  // design y at the top of the tile
    // Puts design x 20 and y top at 12 pixels from the tile's corner, and the negative scale turns
    // the upward design y into downward pixels. With w = 164 the scale is 0.25, so a hand point at
    // y 1000 lands at 12 + 250 - 250 = 12.
    cairo_translate(cr, 12 - 20 * scale, 12 + top * scale);
    cairo_scale(cr, scale, -scale);
    fillSkin(cr, leg, rgb(kSkin), 1.0, 0);
    design(cr, leg, job.i, rgb(0xB33A1E));
    cairo_restore(cr);
    // Drawn after the restore, so the badge is placed in pixels and its number is not mirrored.
    ellipsePath(cr, w - 28, h - 28, 20, 20);
    fillWithEdge(cr, rgb(0xB33A1E), 2);
    centredText(cr, std::to_string(job.i), w - 28, h - 28, 24, {1, 1, 1}, {0, 0, 0}, 0);
}

}  // namespace assetgen
