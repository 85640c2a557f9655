// Face spa and leg spa pieces: masks, dirt, hairs, towels, drops, wax, cream and the legs.
#include <algorithm>
#include <cmath>

#include "Draw.h"
#include "Pose.h"
#include "activities/face_spa/SpaPositions.h"
#include "activities/leg_spa/LegPositions.h"

namespace assetgen {

namespace {

// A fixed pseudo-random sequence, so that every run draws the same speckles.
struct Lcg {
    // The seed goes straight in here by brace initialisation, and equal seeds replay equal
    // sequences.
    unsigned state;
    // Returns a value from 0 up to, but not including, 1. The unsigned arithmetic wraps by design;
    // the shift drops the low 8 bits, which repeat soonest in this kind of generator, and the
    // remaining 24 are divided by 2^24.
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
};

// Scatters ellipses whose centres lie in the rectangle; their edges can pass it by a radius, so
// callers that need a firm outline clip first. Each speckle takes five numbers in a fixed order,
// so an extra call to next() would rearrange all the later ones.
void speckles(cairo_t* cr, double x0, double y0, double w, double h, int count, unsigned seed, Rgb c, double alpha,
              double size) {
    Lcg rnd{seed};
    for (int k = 0; k < count; ++k) {
        // The horizontal radius is 0.4 to 1.4 times size: 3.6 to 12.6 for size 9.
        double x = x0 + rnd.next() * w, y = y0 + rnd.next() * h, r = size * (0.4 + rnd.next());
        ellipsePath(cr, x, y, r, r * (0.6 + rnd.next() * 0.6));
        setColour(cr, c, alpha * (0.5 + rnd.next() * 0.5));
        cairo_fill(cr);
    }
}

// The root is at (x, y) and the tip at (x + dx, y + dy), so in pixel space a negative dy grows the
// hair upward.
void hairStroke(cairo_t* cr, double x, double y, double dx, double dy, double width, Rgb c) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + dx * 0.3, y + dy * 0.5, x + dx * 0.8, y + dy * 0.6, x + dx, y + dy);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Lays a lighter tint over a colour already painted. Only the start of each stripe, dot or bar is
// tested against w and h, so shapes can overrun and the caller must clip.
void patternFill(cairo_t* cr, double x, double y, double w, double h, int kind, Rgb c) {
    setColour(cr, lighter(c, 0.55), 0.8);
    if (kind == 0) {  // stripes
        for (double yy = y; yy < y + h; yy += 28) cairo_rectangle(cr, x, yy, w, 12);
    } else if (kind == 1) {  // dots
        // Alternate rows move right by 15, half the spacing: from y = 0 the rows fall at 10, 40
        // and 70, where int(yy) / 30 % 2 gives 0, 1 and 0.
        for (double yy = y + 10; yy < y + h; yy += 30)
            for (double xx = x + 10 + (int(yy) / 30 % 2) * 15; xx < x + w; xx += 30) ellipsePath(cr, xx, yy, 6, 6);
    } else {  // checks
        // Both sets of bars join one path, so the single fill paints a crossing once; separate
        // fills at 0.8 opacity would make the crossings stronger.
        for (double xx = x; xx < x + w; xx += 40) cairo_rectangle(cr, xx, y, 14, h);
        for (double yy = y; yy < y + h; yy += 40) cairo_rectangle(cr, x, yy, w, 14);
    }
    cairo_fill(cr);
}

}  // namespace

// Masks 1 to 4: cucumber green, blue clay, rose pink and turmeric yellow.
void drawFaceMask(cairo_t* cr, const Job& job) {
    static const uint32_t colours[] = {0x8BC34A, 0x5C9DED, 0xF48FB1, 0xF2B632};
    designSpace(cr, job);
    const Pose& p = pose("spa");
    // Adding 4 keeps the index from going negative at job.i = 0, which gives 3; 1 gives 0, and 5
    // wraps round to 0.
    const Rgb c = rgb(colours[(job.i - 1 + 4) % 4]);
    cairo_save(cr);
    faceOvalPath(cr, p);
    cairo_clip(cr);
    // Design y points up, so this runs from the chin to 0.75 ry above the face's centre and leaves
    // a band of forehead bare.
    cairo_rectangle(cr, p.face.x - p.rx, p.face.y - p.ry, 2 * p.rx, p.ry * 1.75);
    for (Pt e : {leftEye(p), rightEye(p)}) eyeOpeningPath(cr, p, e, 1.35);
    ellipsePath(cr, p.face.x, p.mouthY, 46, 20);
    // The eyes and mouth share the rectangle's path, so points inside them are enclosed twice and
    // even-odd leaves them open. The restore below puts back both this rule and the wider clip.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(cr, c, 0.95);
    cairo_fill(cr);
    speckles(cr, p.face.x - p.rx, p.face.y - p.ry, 2 * p.rx, 1.7 * p.ry, 60, 77u + job.i, lighter(c, 0.45), 0.6, 9);
    cairo_restore(cr);
}

void drawDirt(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Pose& p = pose("spa");
    cairo_save(cr);
    faceOvalPath(cr, p);
    cairo_clip(cr);
    const Rgb c = job.i == 1 ? rgb(0x7A5230) : rgb(0x5C4A3A);
    // The file number sets the seed, so each dirt picture gets its own scatter, repeated exactly
    // on the next run.
    speckles(cr, p.face.x - p.rx, p.face.y - p.ry, 2 * p.rx, 1.7 * p.ry, 70, 11u * job.i, c, 0.55, 6);
    cairo_restore(cr);
}

void drawDirtPatch(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    cairo_save(cr);
    ellipsePath(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
    cairo_clip(cr);
    speckles(cr, 0, 0, w, h, 90, 17u * job.i, rgb(0x6B4A2A), 0.7, 7);
    cairo_restore(cr);
}

void drawDarkCircle(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    cairo_move_to(cr, 4, h * 0.3);
    // Two curves between the same corners make a crescent: halfway along, the lower one reaches
    // 0.825 h and the upper one 0.525 h, and they meet in points at the ends.
    cairo_curve_to(cr, w * 0.3, h * 1.0, w * 0.7, h * 1.0, w - 4, h * 0.3);
    cairo_curve_to(cr, w * 0.7, h * 0.6, w * 0.3, h * 0.6, 4, h * 0.3);
    setColour(cr, rgb(0x5B3A5E), 0.85);
    cairo_fill(cr);
}

void drawStrayHairs(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    // The hairs stand at 0.2, 0.4, 0.6 and 0.8 of the width, lean left and right in turn, and grow
    // from 0.6 to 0.9 of h - 10.
    for (int k = 0; k < 4; ++k)
        hairStroke(cr, w * (0.2 + k * 0.2), h - 4, (k % 2 ? 8 : -8), -(h - 10) * (0.6 + 0.1 * k), 3, rgb(kHair));
}

void drawTowelOnHead(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Pose& p = pose("spa");
    // The colour and the pattern number below must be chosen as in drawTowelThumb, or the picker
    // would show a different towel from the one worn.
    const Rgb c = palette(job.i + 2);
    // The wrap stays on the hair above the forehead, clear of the water drops on the upper face.
    const double top = p.face.y + p.ry * 1.72, low = p.face.y + p.ry * 0.93;
    cairo_move_to(cr, p.face.x - p.rx * 1.3, low);
    // A cubic curve stays short of its control points: the crown peaks three quarters of the way
    // from low to top, at about 1.52 ry above the face's centre.
    cairo_curve_to(cr, p.face.x - p.rx * 1.4, top, p.face.x + p.rx * 1.4, top, p.face.x + p.rx * 1.3, low);
    cairo_curve_to(cr, p.face.x + p.rx * 0.6, low + 20, p.face.x - p.rx * 0.6, low + 20, p.face.x - p.rx * 1.3, low);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColour(cr, c);
    cairo_fill(cr);
    cairo_identity_matrix(cr);  // the pattern is laid out in pixels
    // The clip was fixed in design space and keeps the towel's shape under the pixel matrix. The
    // restore that follows brings design space back for the fold.
    patternFill(cr, 0, 0, job.width(), job.height(), (job.i - 1) % 3, c);
    cairo_restore(cr);
    cairo_move_to(cr, p.face.x - p.rx * 0.9, low + 45);  // the fold of the wrap
    cairo_curve_to(cr, p.face.x - p.rx * 0.2, top - 40, p.face.x + p.rx * 0.5, top - 50, p.face.x + p.rx * 1.0,
                   low + 65);
    setColour(cr, darker(c, 0.3));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// The picker's rows stand unevenly apart (218 and 246 points): each card is drawn where an even pitch puts
// it, off its image's centre, so that the cards look evenly spaced and each stays inside its hit box.
static double towelCardShift(int row) {
    // Half the distance between the outer rows is the even pitch: (218 + 246) / 2 = 232. Rows 0
    // and 2 then need no shift, and row 1 gets 218 - 232 = -14, which is 14 down.
    const double pitch = (spa::kTowelThumbRows[0] - spa::kTowelThumbRows[2]) / 2;
    return spa::kTowelThumbRows[0] - pitch * row - spa::kTowelThumbRows[row];  // design units, up
}

void drawTowelThumb(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), cardH = kTowelCardHeight;
    // Three cards to a row, so job.i must be 1 to 9 to keep the row index within 0 to 2. The shift
    // is subtracted because pixel y points down: -14 lowers the card by 14.
    const double top = (h - cardH) / 2 - towelCardShift((job.i - 1) / 3);
    const Rgb c = palette(job.i + 2);
    roundedRectPath(cr, 4, top + 4, w - 8, cardH - 8, 18);
    fillWithEdge(cr, rgb(0xFFFFFF), 4);
    roundedRectPath(cr, 20, top + 24, w - 40, cardH - 70, 12);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColour(cr, c);
    cairo_fill(cr);
    patternFill(cr, 20, top + 24, w - 40, cardH - 70, (job.i - 1) % 3, c);
    cairo_restore(cr);
    centredText(cr, std::to_string(job.i), w / 2, top + cardH - 26, 30, c, darker(c, 0.5), 0);
}

// The picker's panel: a card round the thumbnails' grid with even margins, in an image centred on the screen.
void drawTowelPanel(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height(), margin = 36, half = kTowelCardHeight / 2.0;
    // Design y of the grid's top and bottom edges, then pixels of this image centred on its row's point.
    const double top = spa::kTowelThumbRows[0] + towelCardShift(0) + half + margin;
    const double bottom = spa::kTowelThumbRows[2] + towelCardShift(2) - half - margin;
    const double centreY = job.row->centre.y;
    // Turns design y into pixel y: an edge 100 above centreY lands at h / 2 - 100.
    panelCard(cr, 0, h / 2 - (top - centreY), w, top - bottom, rgb(job.row->colour));
}

void drawDrop(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    cairo_move_to(cr, w / 2, 2);
    cairo_curve_to(cr, w * 0.95, h * 0.55, w * 0.95, h - 2, w / 2, h - 2);
    cairo_curve_to(cr, w * 0.05, h - 2, w * 0.05, h * 0.55, w / 2, 2);
    cairo_close_path(cr);
    fillWithEdge(cr, rgb(0x7CC8F8), 2, 0.85);
    ellipsePath(cr, w * 0.38, h * 0.62, w * 0.1, h * 0.12);
    setColour(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

void drawBubble(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    ellipsePath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
    setColour(cr, rgb(0xBFE8FF), 0.35);
    // Keeping the path lets the rim follow exactly the outline just filled.
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x7CC8F8), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipsePath(cr, w * 0.35, h * 0.32, w * 0.1, h * 0.07);
    setColour(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

void drawDot(cairo_t* cr, const Job& job) {
    ellipsePath(cr, job.width() / 2.0, job.height() / 2.0, job.width() / 2.0 - 1, job.height() / 2.0 - 1);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

void drawClockRound(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    ellipsePath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
    fillWithEdge(cr, rgb(0xFFF3C4), 3);
    setColour(cr, rgb(0x8A5A2B));
    cairo_set_line_width(cr, 3);
    // The upright hand is 0.3 h long and the one to the right 0.22 w, so on a round face the clock
    // reads three.
    cairo_move_to(cr, w / 2, h / 2), cairo_line_to(cr, w / 2, h * 0.2);
    cairo_move_to(cr, w / 2, h / 2), cairo_line_to(cr, w * 0.72, h / 2);
    cairo_stroke(cr);
}

void drawFoam(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    Lcg rnd{5u};
    // Each bubble is filled and outlined before the next, so later ones cover the rims of earlier
    // ones and the heap gains depth.
    for (int k = 0; k < 9; ++k) {
        double r = w * (0.12 + rnd.next() * 0.12);
        double x = w * 0.2 + rnd.next() * w * 0.6, y = h * 0.2 + rnd.next() * h * 0.6;
        ellipsePath(cr, x, y, r, r);
        setColour(cr, {1, 1, 1}, 0.9);
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xA9D8F5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void drawLongHair(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    hairStroke(cr, w / 2, h - 3, w * 0.3, -(h - 8), 3, rgb(kHair));
}

// Two legs side by side; strips 1 and 2 lie on the left one, 3 and 4 on the right one.
void drawLegs(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Rgb skin = rgb(kSkin);
    for (double x : {220.0, 410.0}) {
        // Design y points up, so the thighs end at 1100 and the feet lie near 250. At the top the
        // legs span 125 to 315 and 315 to 505, meeting at the shorts' middle seam.
        cairo_move_to(cr, x - 95, 1100);
        cairo_curve_to(cr, x - 110, 800, x - 80, 500, x - 60, 330);
        cairo_curve_to(cr, x - 60, 270, x - 40, 250, x, 250);
        cairo_curve_to(cr, x + 50, 250, x + 70, 290, x + 60, 340);
        cairo_curve_to(cr, x + 90, 520, x + 100, 800, x + 95, 1100);
        cairo_close_path(cr);
        fillWithEdge(cr, skin, 4);
        // The foot shifts outward by 20, to 200 on the left leg and 430 on the right.
        ellipsePath(cr, x + (x < 320 ? -20 : 20), 255, 70, 34);  // foot
        fillWithEdge(cr, skin, 4);
        setColour(cr, darker(skin, 0.2));
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, x, 760, 28, M_PI * 1.1, M_PI * 1.9);  // knee
        cairo_stroke(cr);
    }
    // Shorts: a waistband at the top of the screen and a hem that curves round each thigh.
    const Rgb shorts = rgb(0xC2185B);
    // Drawn after both legs, so that the shorts hide the tops of the thighs.
    cairo_move_to(cr, 104, 1140);
    cairo_line_to(cr, 94, 990);
    cairo_curve_to(cr, 150, 962, 262, 970, 315, 1034);
    cairo_curve_to(cr, 368, 970, 480, 962, 546, 990);
    cairo_line_to(cr, 536, 1140);
    cairo_close_path(cr);
    fillWithEdge(cr, shorts, 4);
    cairo_rectangle(cr, 103, 1100, 434, 40);  // waistband
    fillWithEdge(cr, darker(shorts, 0.2), 3);
    setColour(cr, darker(shorts, 0.35));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 315, 1040), cairo_line_to(cr, 315, 1100);  // middle seam
    cairo_stroke(cr);
    const double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    setColour(cr, lighter(shorts, 0.35));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 102, 1003);  // hem stitching
    cairo_curve_to(cr, 155, 978, 262, 986, 312, 1046);
    cairo_move_to(cr, 318, 1046);
    cairo_curve_to(cr, 370, 986, 478, 978, 538, 1003);
    cairo_stroke(cr);
    // Nothing here saves the context, so the dash must be cleared by hand or later strokes would
    // be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawLegHairPatch(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    Lcg rnd{unsigned(31 + job.i)};
    for (int k = 0; k < 40; ++k) {
        double x = 8 + rnd.next() * (w - 16), y = 12 + rnd.next() * (h - 20);
        hairStroke(cr, x, y, (rnd.next() - 0.5) * 8, -10 - rnd.next() * 8, 1.6, rgb(0x3B2A20));
    }
}

void drawWaxPatch(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    ellipsePath(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 4);
    fillWithEdge(cr, rgb(0xE0A030), 3, 0.92);
    ellipsePath(cr, w * 0.38, h * 0.35, w * 0.12, h * 0.16);
    setColour(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

void drawWaxStrip(cairo_t* cr, const Job& job) {
    // The strip lies at its own point but must cover its wax patch, which sits a little apart: the card is
    // drawn around the patch, a margin wider than the patch's picture.
    const double w = job.width(), h = job.height();
    // The clamp keeps the table index in range; the number printed on the card is still job.i
    // itself.
    const int i = std::clamp(job.i, 1, leg::kPatches) - 1;
    const double cx = w / 2 + leg::kWaxMaskAt[i].x - leg::kWaxStripAt[i].x;
    // The y offset changes sign between design and pixel space: a patch 6 higher than its strip
    // moves the card to h / 2 - 6.
    const double cy = h / 2 - (leg::kWaxMaskAt[i].y - leg::kWaxStripAt[i].y);
    const double cw = 118, ch = 172;
    roundedRectPath(cr, cx - cw / 2, cy - ch / 2, cw, ch, 10);
    fillWithEdge(cr, rgb(0xFAFAF5), 3);
    roundedRectPath(cr, cx - cw / 2, cy - ch / 2, cw, 26, 8);
    setColour(cr, rgb(0x5C9DED));
    cairo_fill(cr);
    // Set a little below the card's middle, since the 26 high band takes up its top.
    centredText(cr, std::to_string(job.i), cx, cy + ch * 0.1, 34, rgb(0x5C9DED), rgb(0xFFFFFF), 0);
}

void drawRedPatch(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    // A round glow stretched to the patch's height, about the patch's middle, so that no edge cuts it off.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 4, 0, 0, w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.9, 0.2, 0.2, 0.75);
    // Same colour as the inner stop, with only the opacity falling to zero, so the corners outside
    // the circle stay clear as well.
    cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.2, 0.2, 0.0);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Stretches the w by w square to the image's height: at 100 by 160 the factor is 1.6 and
    // -50..50 becomes -80..80.
    cairo_scale(cr, 1, h / w);
    cairo_rectangle(cr, -w / 2, -w / 2, w, w);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
}

void drawCreamBlob(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    ellipsePath(cr, w / 2, h * 0.6, w / 2 - 3, h * 0.36);
    fillWithEdge(cr, rgb(0xFFFFFF), 2);
    // The upper dollop comes second and overlaps the lower one, hiding the edge where they meet.
    ellipsePath(cr, w / 2, h * 0.32, w * 0.22, h * 0.22);
    fillWithEdge(cr, rgb(0xFFFFFF), 2);
}

void drawCreamSpread(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    ellipsePath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
    setColour(cr, rgb(0xFFF8F0), 0.8);
    cairo_fill(cr);
    speckles(cr, 10, 10, w - 20, h - 20, 16, 3u, {1, 1, 1}, 0.9, 8);
}

}  // namespace assetgen
