// Shower animations: the head sprays in frames 2 and up (frame 1 is at rest), the pipe fills with water,
// and the tap shows off or on. Pieces are placed relative to each image's centre, which the scenes keep
// the same distance apart in the face spa and the leg spa.
#include <algorithm>
#include <cmath>

#include "Draw.h"
#include "Paint.h"

namespace assetgen {

namespace {

const Rgb kChrome = {0.75, 0.78, 0.82};
const Rgb kWater = {0.49, 0.78, 0.97};

// Pixel point of an offset from the image centre (y up).
Pt at(const Job& job, double dx, double dy) { return {job.width() / 2.0 + dx, job.height() / 2.0 - dy}; }

void pipe(cairo_t* cr, Pt a, Pt b, double width) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    setColour(cr, darker(kChrome, 0.3));
    cairo_set_line_width(cr, width + 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, kChrome);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void head(cairo_t* cr, Pt p) {
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_rotate(cr, 0.5);
    ellipsePath(cr, 0, 0, 70, 26);
    fillWithEdge(cr, kChrome, 4);
    for (int k = -3; k <= 3; ++k) {
        ellipsePath(cr, k * 16, 14, 3, 3);
        setColour(cr, darker(kChrome, 0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Water from the head falling down and to the left; the phase moves the dashes from frame to frame.
void spray(cairo_t* cr, Pt from, double dropX, double length, int frame) {
    cairo_save(cr);
    double dash[] = {26, 18};
    cairo_set_dash(cr, dash, 2, -frame * 7.0);  // 7 against a 44 period: no two of the frames alike
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = -4; k <= 4; ++k) {
        cairo_move_to(cr, from.x + k * 12, from.y + 20);
        cairo_curve_to(cr, from.x + k * 20 - dropX * 0.3, from.y + length * 0.4, from.x + k * 40 - dropX * 0.8,
                       from.y + length * 0.8, from.x + k * 55 - dropX, from.y + length);
        setColour(cr, kWater, 0.55);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void drawShowerHead(cairo_t* cr, const Job& job) {
    // The pipe turns left below the top-right corner, where the Done button appears.
    const Pt headAt = at(job, 130, 320);
    pipe(cr, at(job, 265, 234), at(job, 265, 330), 18);
    pipe(cr, at(job, 265, 330), at(job, 150, 330), 18);
    if (job.i >= 2) spray(cr, headAt, 220, 640, job.i);
    head(cr, headAt);
}

void drawShowerPipe(cairo_t* cr, const Job& job) {
    const Pt bottom = at(job, 265, 336), top = at(job, 265, 400);
    pipe(cr, bottom, top, 18);
    if (job.i < 2) return;
    // frames 2 to 28 let the water run down further each time; the last ones keep it flowing
    const double reach = std::min(1.0, (job.i - 1) / 27.0);
    cairo_move_to(cr, bottom.x, bottom.y);
    cairo_line_to(cr, top.x, top.y);
    setColour(cr, kWater);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    spray(cr, at(job, 180, 420), 160, 20 + reach * 740, job.i);
}

void drawShowerSwitch(cairo_t* cr, const Job& job) {
    const bool on = job.row->param == 1;
    const Pt valve = at(job, -85, 60);  // the tap area the scenes test lies here
    pipe(cr, valve, {valve.x, 0}, 18);
    pipe(cr, valve, {double(job.width()), valve.y + 60}, 18);
    cairo_save(cr);
    cairo_translate(cr, valve.x, valve.y);
    cairo_rotate(cr, on ? M_PI / 4 : 0);
    for (int k = 0; k < 4; ++k) {
        cairo_rectangle(cr, -6, -34, 12, 68);
        cairo_rotate(cr, M_PI / 4);
    }
    fillWithEdge(cr, on ? rgb(0x3DBB5A) : rgb(0xE53935), 2);
    ellipsePath(cr, 0, 0, 14, 14);
    fillWithEdge(cr, kChrome, 3);
    cairo_restore(cr);
    centredText(cr, on ? "ON" : "OFF", valve.x, valve.y + 62, 24, {1, 1, 1}, {0.2, 0.2, 0.2}, 4);
}

void drawHennaShower(cairo_t* cr, const Job& job) {
    // The pipe comes in from the right below the corner where the Done button shows.
    const Pt headAt = at(job, 140, 295);
    pipe(cr, at(job, 140, 335), at(job, 330, 335), 16);
    pipe(cr, at(job, 140, 335), at(job, 140, 305), 16);
    if (job.i >= 2) spray(cr, headAt, 160, 560, job.i);
    head(cr, headAt);
}

}  // namespace assetgen
