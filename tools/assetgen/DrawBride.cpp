// The bride herself: hair, skin, eyes and eyelids of each scene's pose, the dress-up figure and the icon.
#include <cmath>
#include <vector>

#include "Draw.h"
#include "Pose.h"
#include "activities/hair_garland/GajraPositions.h"

namespace assetgen {

namespace {

// Face spa eyes sit above the dark circles at (226, 749) and (398, 748); makeup eyes at the eye layer (318, 767).
const std::vector<Pose> kPoses = {
    {"spa", {316, 742}, 172, 228, 86, 778, 40, 22, 818, 700, 612, {316, 778}},
    {"makeup", {318, 700}, 165, 220, 85, 767, 40, 21, 800, 690, 612, {318, 767}},
    {"main", {330, 560}, 150, 198, 74, 600, 34, 19, 632, 530, 460, {330, 600}},
    {"dress", {253, 905}, 62, 82, 28, 918, 13, 8, 934, 896, 868, {253, 918}},
};

// Starts by clearing the current path, so it has to come before any eye outlines that share a fill
// with it. The chin lies exactly ry below the centre, but the top curve only nears its control
// points: 0.25 * 0.15 + 0.75 * 1.2 gives about 0.94 ry above the centre.
void faceOval(cairo_t* cr, const Pose& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, p.face.x - p.rx, p.face.y + p.ry * 0.15);
    cairo_curve_to(cr, p.face.x - p.rx, p.face.y + p.ry * 1.2, p.face.x + p.rx, p.face.y + p.ry * 1.2, p.face.x + p.rx,
                   p.face.y + p.ry * 0.15);
    cairo_curve_to(cr, p.face.x + p.rx, p.face.y - p.ry * 0.6, p.face.x + p.rx * 0.35, p.face.y - p.ry, p.face.x,
                   p.face.y - p.ry);
    cairo_curve_to(cr, p.face.x - p.rx * 0.35, p.face.y - p.ry, p.face.x - p.rx, p.face.y - p.ry * 0.6, p.face.x - p.rx,
                   p.face.y + p.ry * 0.15);
    cairo_close_path(cr);
}

void eyePath(cairo_t* cr, const Pose& p, Pt e, double grow = 1.0) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, e.x - p.eyeRx * grow, e.y);
    cairo_curve_to(cr, e.x - p.eyeRx * 0.5 * grow, e.y + p.eyeRy * 1.4 * grow, e.x + p.eyeRx * 0.5 * grow,
                   e.y + p.eyeRy * 1.4 * grow, e.x + p.eyeRx * grow, e.y);
    cairo_curve_to(cr, e.x + p.eyeRx * 0.5 * grow, e.y - p.eyeRy * 1.2 * grow, e.x - p.eyeRx * 0.5 * grow,
                   e.y - p.eyeRy * 1.2 * grow, e.x - p.eyeRx * grow, e.y);
    cairo_close_path(cr);
}

// Offsets are written for a face 170 wide from centre to side and scaled by s, so the dress pose
// with rx 62 gets about 0.36 of them. The neck reaches 20 * s above the chin, so the face must be
// painted afterwards to hide the overlap.
void bust(cairo_t* cr, const Pose& p) {
    const double s = p.rx / 170;
    const Rgb skin = rgb(kSkin);
    cairo_rectangle(cr, p.face.x - 55 * s, p.face.y - p.ry - 120 * s, 110 * s, 140 * s);  // neck
    fillWithEdge(cr, darker(skin, 0.06), 0);
    cairo_move_to(cr, p.face.x - 300 * s, p.face.y - p.ry - 420 * s);
    cairo_curve_to(cr, p.face.x - 290 * s, p.face.y - p.ry - 150 * s, p.face.x - 150 * s, p.face.y - p.ry - 110 * s,
                   p.face.x, p.face.y - p.ry - 110 * s);
    cairo_curve_to(cr, p.face.x + 150 * s, p.face.y - p.ry - 110 * s, p.face.x + 290 * s, p.face.y - p.ry - 150 * s,
                   p.face.x + 300 * s, p.face.y - p.ry - 420 * s);
    cairo_close_path(cr);
    fillWithEdge(cr, skin, 3);
    cairo_move_to(cr, p.face.x - 260 * s, p.face.y - p.ry - 420 * s);  // blouse
    cairo_curve_to(cr, p.face.x - 240 * s, p.face.y - p.ry - 200 * s, p.face.x - 120 * s, p.face.y - p.ry - 210 * s,
                   p.face.x, p.face.y - p.ry - 260 * s);
    cairo_curve_to(cr, p.face.x + 120 * s, p.face.y - p.ry - 210 * s, p.face.x + 240 * s, p.face.y - p.ry - 200 * s,
                   p.face.x + 260 * s, p.face.y - p.ry - 420 * s);
    cairo_close_path(cr);
    fillWithEdge(cr, rgb(0xC2185B), 3);
}

// Strokes go on top of finished skin. Heights come from the pose, while the small offsets scale
// with the face width as in the bust.
void features(cairo_t* cr, const Pose& p, bool brows) {
    const double s = p.rx / 170;
    const Rgb skin = rgb(kSkin);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, darker(skin, 0.3));
    cairo_set_line_width(cr, 4 * s);
    cairo_move_to(cr, p.face.x - 6 * s, p.noseY + 30 * s);  // nose
    cairo_curve_to(cr, p.face.x - 14 * s, p.noseY, p.face.x - 18 * s, p.noseY - 10 * s, p.face.x, p.noseY - 14 * s);
    cairo_stroke(cr);
    cairo_move_to(cr, p.face.x - 40 * s, p.mouthY + 4 * s);  // mouth
    // With y up, control points below the corners make the mouth a smile.
    cairo_curve_to(cr, p.face.x - 15 * s, p.mouthY - 14 * s, p.face.x + 15 * s, p.mouthY - 14 * s, p.face.x + 40 * s,
                   p.mouthY + 4 * s);
    setColour(cr, rgb(0xC0605A));
    cairo_set_line_width(cr, 6 * s);
    cairo_stroke(cr);
    if (!brows) return;
    setColour(cr, rgb(kHair));
    cairo_set_line_width(cr, 8 * s);
    for (Pt e : {leftEye(p), rightEye(p)}) {
        cairo_move_to(cr, e.x - p.eyeRx * 1.1, p.browY - 6 * s);
        cairo_curve_to(cr, e.x - p.eyeRx * 0.4, p.browY + 10 * s, e.x + p.eyeRx * 0.4, p.browY + 10 * s,
                       e.x + p.eyeRx * 1.1, p.browY - 2 * s);
    }
    cairo_stroke(cr);
}

// Drawn 1.15 times the opening so the skin laid over them covers their rim and no gap shows at the
// lids: 46 against 40 from centre to corner in the spa pose.
void whites(cairo_t* cr, const Pose& p) {
    for (Pt e : {leftEye(p), rightEye(p)}) eyePath(cr, p, e, 1.15);
    fillWithEdge(cr, rgb(0xFDFDFD), 0);
}

// Paints the face with see-through eye openings, so whites and irises must already be underneath
// or come from a separate layer below.
void skinWithEyeHoles(cairo_t* cr, const Pose& p) {
    const Rgb skin = rgb(kSkin);
    for (int side : {-1, 1})
        ellipsePath(cr, p.face.x + side * p.rx * 0.98, p.eyeY - p.ry * 0.2, p.rx * 0.12, p.ry * 0.17);
    // The ears go first so that the face oval covers their inner halves.
    fillWithEdge(cr, skin, 3);  // ears
    faceOval(cr, p);
    for (Pt e : {leftEye(p), rightEye(p)}) eyePath(cr, p, e, 1.0);
    // A point in an eye lies inside two outlines, the oval and the almond, so the even-odd rule
    // leaves it unpainted whichever way the outlines run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(cr, skin);
    // The path is kept because the same outlines are stroked next as the skin's edge.
    cairo_fill_preserve(cr);
    setColour(cr, darker(skin, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The winding rule is put back because the fill rule stays set on the context and would punch
    // holes in later overlapping shapes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The eye outlines are traced again in a dark lash colour over the skin edge. The width has a
    // floor of 2 so small faces keep a visible line: the dress pose would otherwise get 8 * 0.18 =
    // 1.44.
    for (Pt e : {leftEye(p), rightEye(p)}) eyePath(cr, p, e, 1.0);
    setColour(cr, rgb(0x3A2318));
    cairo_set_line_width(cr, std::max(2.0, p.eyeRy * 0.18));
    cairo_stroke(cr);
}

// extraDown says how far below the face centre the hair ends, in units of ry; the chin is at 1, so
// larger values hang past it. In the spa pose 1.1 ends at 742 - 228 * 1.1, about 491.
void hairMass(cairo_t* cr, const Pose& p, double extraDown) {
    const Pt f = p.face;
    cairo_move_to(cr, f.x - p.rx * 1.25, f.y - p.ry * extraDown);
    cairo_curve_to(cr, f.x - p.rx * 1.45, f.y + p.ry * 0.9, f.x - p.rx * 0.8, f.y + p.ry * 1.45, f.x, f.y + p.ry * 1.4);
    cairo_curve_to(cr, f.x + p.rx * 0.8, f.y + p.ry * 1.45, f.x + p.rx * 1.45, f.y + p.ry * 0.9, f.x + p.rx * 1.25,
                   f.y - p.ry * extraDown);
    cairo_close_path(cr);
    fillWithEdge(cr, rgb(kHair), 3);
}

// The outline runs over the head from left to right, then back along the hairline, which is
// highest at the middle (0.78 ry) and falls towards the temples. The lighter strands spread
// outwards as they descend because their x factor grows from 0.2 to 0.33.
void fringe(cairo_t* cr, const Pose& p, Rgb colour) {
    const Pt f = p.face;
    cairo_move_to(cr, f.x - p.rx * 1.08, f.y + p.ry * 0.05);
    cairo_curve_to(cr, f.x - p.rx * 1.2, f.y + p.ry * 1.2, f.x + p.rx * 1.2, f.y + p.ry * 1.2, f.x + p.rx * 1.08,
                   f.y + p.ry * 0.05);
    cairo_curve_to(cr, f.x + p.rx * 0.95, f.y + p.ry * 0.55, f.x + p.rx * 0.4, f.y + p.ry * 0.62, f.x,
                   f.y + p.ry * 0.78);
    cairo_curve_to(cr, f.x - p.rx * 0.4, f.y + p.ry * 0.62, f.x - p.rx * 0.95, f.y + p.ry * 0.55, f.x - p.rx * 1.08,
                   f.y + p.ry * 0.05);
    cairo_close_path(cr);
    fillWithEdge(cr, colour, 3);
    setColour(cr, lighter(colour, 0.3), 0.6);
    cairo_set_line_width(cr, 3);
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, f.x + k * p.rx * 0.2, f.y + p.ry * 1.05);
        cairo_curve_to(cr, f.x + k * p.rx * 0.28, f.y + p.ry * 0.9, f.x + k * p.rx * 0.3, f.y + p.ry * 0.8,
                       f.x + k * p.rx * 0.33, f.y + p.ry * 0.7);
    }
    cairo_stroke(cr);
}

}  // namespace

// The iris is a circle of radius 1.05 eyeRy, which reaches past the lower lid at 0.9 eyeRy; the
// skin painted above trims it to the opening. The highlight sits up and to the right in both eyes,
// as if from one light.
void irises(cairo_t* cr, const Pose& p, Rgb colour) {
    for (Pt e : {leftEye(p), rightEye(p)}) {
        ellipsePath(cr, e.x, e.y, p.eyeRy * 1.05, p.eyeRy * 1.05);
        fillWithEdge(cr, colour, p.eyeRy * 0.12);
        ellipsePath(cr, e.x, e.y, p.eyeRy * 0.45, p.eyeRy * 0.45);
        setColour(cr, {0.05, 0.05, 0.05});
        cairo_fill(cr);
        ellipsePath(cr, e.x + p.eyeRy * 0.35, e.y + p.eyeRy * 0.35, p.eyeRy * 0.2, p.eyeRy * 0.2);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
    }
}

// An unknown name falls back to the first entry, the spa pose, instead of failing. The reference
// points into a constant table and stays valid while the program runs.
const Pose& pose(const std::string& name) {
    for (const Pose& p : kPoses)
        if (p.name == name) return p;
    return kPoses.front();
}

// Left and right are as seen in the picture, not the bride's own: the spa eyes are at x 316 - 86 =
// 230 and 316 + 86 = 402.
Pt leftEye(const Pose& p) { return {p.face.x - p.eyeDx, p.eyeY}; }
Pt rightEye(const Pose& p) { return {p.face.x + p.eyeDx, p.eyeY}; }
// This one clears the current path while eyeOpeningPath adds to it, so a caller combining them
// must ask for the oval first.
void faceOvalPath(cairo_t* cr, const Pose& p) { faceOval(cr, p); }
void eyeOpeningPath(cairo_t* cr, const Pose& p, Pt eye, double grow) { eyePath(cr, p, eye, grow); }

// The hair ends just below the chin and covers the whole head area, so this layer belongs behind
// the skin.
void drawHairBack(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    hairMass(cr, pose(job.row->label), 1.1);
}

void drawSkin(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Pose& p = pose(job.row->label);
    const bool complete = job.row->param == 1;  // one picture with eyes and hair (the title screen)
    // Painted from back to front: hair, bust, eyes, skin with its openings, features, fringe. The
    // complete picture needs its eyes before the skin; without them the openings stay clear for
    // separate eye layers to show through.
    if (complete) hairMass(cr, p, 1.3);
    bust(cr, p);
    if (complete) {
        whites(cr, p);
        irises(cr, p, rgb(0x6B3E1E));
    }
    skinWithEyeHoles(cr, p);
    // The makeup pose is the one drawn here without brows.
    features(cr, p, job.row->label != "makeup");
    if (complete) fringe(cr, p, rgb(kHair));
}

void drawEyeWhites(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    whites(cr, pose(job.row->label));
}

// The iris colour comes from the table row, so one recipe serves several eye colours; the row's
// label must name the same pose as the skin for the irises to sit in its openings.
void drawEyeBalls(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    irises(cr, pose(job.row->label), rgb(job.row->colour));
}

void drawClosedEyes(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Pose& p = pose(job.row->label);
    // The lids are drawn at 1.2, larger than the whites at 1.15, so this layer hides open eyes
    // completely when laid over them.
    for (Pt e : {leftEye(p), rightEye(p)}) eyePath(cr, p, e, 1.2);
    fillWithEdge(cr, darker(rgb(kSkin), 0.05), 0);
    setColour(cr, rgb(0x3A2318));
    cairo_set_line_width(cr, std::max(2.0, p.eyeRy * 0.25));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (Pt e : {leftEye(p), rightEye(p)}) {
        cairo_move_to(cr, e.x - p.eyeRx, e.y);
        // The lash line sags below the eye's centre, and the short lashes fan outwards because
        // their lower ends use 0.45 eyeRx per step against 0.35 at the top.
        cairo_curve_to(cr, e.x - p.eyeRx * 0.4, e.y - p.eyeRy, e.x + p.eyeRx * 0.4, e.y - p.eyeRy, e.x + p.eyeRx, e.y);
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(cr, e.x + k * p.eyeRx * 0.35, e.y - p.eyeRy * 0.7);
            cairo_line_to(cr, e.x + k * p.eyeRx * 0.45, e.y - p.eyeRy * 1.3);
        }
    }
    cairo_stroke(cr);
}

void drawHairFront(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    fringe(cr, pose(job.row->label), rgb(kHair));
}

// Uses the dress pose whatever the row's label says. With the face at y 905 and ry 82, neck is the
// chin height, 823, and the figure is built around x 253.
void drawDressBody(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Pose& p = pose("dress");
    const Rgb skin = rgb(kSkin);
    const double x = p.face.x, neck = p.face.y - p.ry;
    // Spans y 773 to 843, so it runs 20 up behind the chin and no gap opens when the face is laid
    // over it.
    cairo_rectangle(cr, x - 20, neck - 50, 40, 70);
    fillWithEdge(cr, skin, 0);
    for (int side : {-1, 1}) {  // arms down to the wrists at y 700 (where the bangles go), hands below
        cairo_move_to(cr, x + side * 58, neck - 40);
        cairo_curve_to(cr, x + side * 100, neck - 60, x + side * 118, 760, x + side * 110, 700);
        cairo_line_to(cr, x + side * 90, 700);
        cairo_curve_to(cr, x + side * 95, 760, x + side * 84, neck - 100, x + side * 50, neck - 110);
        cairo_close_path(cr);
        fillWithEdge(cr, skin, 2);
        ellipsePath(cr, x + side * 100, 684, 16, 22);
        fillWithEdge(cr, skin, 2);
        // The legs end at y 450, 20 above the slip's hem at 430, so the slip drawn last hides
        // their tops.
        cairo_rectangle(cr, x + side * 40 - 18, 120, 36, 330);  // legs
        fillWithEdge(cr, skin, 2);
        ellipsePath(cr, x + side * 40 + side * 8, 112, 30, 14);
        fillWithEdge(cr, skin, 2);
    }
    cairo_move_to(cr, x - 58, neck - 40);  // slip under the saree
    cairo_line_to(cr, x + 58, neck - 40);
    cairo_line_to(cr, x + 95, 430);
    cairo_line_to(cr, x - 95, 430);
    cairo_close_path(cr);
    fillWithEdge(cr, rgb(0xF3E6D0), 3);
}

// The brows are left out here, and the eye openings stay clear as in the other skins.
void drawDressFace(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Pose& p = pose("dress");
    skinWithEyeHoles(cr, p);
    features(cr, p, false);
}

void drawAppIcon(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    roundedRectPath(cr, 6, 6, w - 12, h - 12, w * 0.2);
    fillWithEdge(cr, rgb(0xF06AB0), 6);
    // These heights are fractions of the image measured from the top; they are turned over below,
    // before any helper reads them.
    Pose p{"icon",   {w / 2, h * 0.44}, w * 0.24, w * 0.3, w * 0.11, h * 0.45,
           w * 0.06, w * 0.035,         h * 0.36, h * 0.5, h * 0.62, {w / 2, h * 0.45}};
    // drawn in pixels, y down: mirror the pose's vertical offsets
    cairo_save(cr);
    // The helpers expect y up, so the context is flipped and the heights are flipped to match. The
    // face centre at 0.44 h becomes 0.56 h, which the flipped context puts back at 0.44 h from the
    // top, now with the brows and hair on the upper side.
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    p.face.y = h - p.face.y;
    p.eyeY = h - p.eyeY;
    p.browY = h - p.browY;
    p.noseY = h - p.noseY;
    p.mouthY = h - p.mouthY;
    hairMass(cr, p, 1.2);
    whites(cr, p);
    irises(cr, p, rgb(0x6B3E1E));
    skinWithEyeHoles(cr, p);
    features(cr, p, true);
    fringe(cr, p, rgb(kHair));
    // The shut-eye frame is the same finished face with lids painted on top, so the two frames
    // differ only at the eyes.
    if (job.i == 2) {
        for (Pt e : {leftEye(p), rightEye(p)}) eyePath(cr, p, e, 1.2);
        fillWithEdge(cr, darker(rgb(kSkin), 0.05), 2);
    }
    // The flip has to end before the caption, or the letters would come out upside down.
    cairo_restore(cr);
    centredText(cr, "BRIDE", w / 2, h * 0.88, h * 0.12, {1, 1, 1}, rgb(0x8A1050), 4);
}

// Built from fixed design coordinates around x 320 instead of a pose, since no face shows from
// behind.
void drawGarlandBride(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Rgb skin = rgb(kSkin);
    cairo_move_to(cr, 40, 0);  // shoulders and back, seen from behind
    cairo_curve_to(cr, 60, 330, 180, 380, 320, 390);
    cairo_curve_to(cr, 460, 380, 580, 330, 600, 0);
    cairo_close_path(cr);
    fillWithEdge(cr, rgb(0xC2185B), 4);
    cairo_rectangle(cr, 285, 380, 70, 90);
    fillWithEdge(cr, skin, 2);
    // The ears reach 157 from the middle and the head only 140, so about 17 of each stays visible
    // once the head covers the rest.
    for (int side : {-1, 1}) ellipsePath(cr, 320 + side * 135, 640, 22, 38);
    fillWithEdge(cr, skin, 3);            // ears
    ellipsePath(cr, 320, 660, 140, 175);  // back of the head
    fillWithEdge(cr, rgb(kHair), 4);
    setColour(cr, lighter(rgb(kHair), 0.25), 0.7);
    cairo_set_line_width(cr, 3);
    for (int k = -4; k <= 4; ++k) {  // strands from the edge of the head towards the bun
        const double t = k * 28 / 140.0;
        // Strands start on an ellipse 10 inside the top of the head. At k = 4, t is 0.8 and the
        // root 0.6, giving y 759; at k = 0 it is 825. Steps beyond 5 either way would make the
        // root's argument negative.
        cairo_move_to(cr, 320 + k * 28, 660 + 165 * std::sqrt(1 - t * t));
        cairo_curve_to(cr, 320 + k * 36, 760, 320 + k * 30, 680, 367 + k * 8, 610);
    }
    cairo_stroke(cr);
}

void drawGarlandHairMiddle(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    // The centre comes from the game's own position table, so the bun follows the ornament if that
    // point moves.
    const Pt bun = pt(gajra::kOrnamentAt);
    ellipsePath(cr, bun.x, bun.y, 78, 66);  // the bun, which hides the middle garland's centre
    fillWithEdge(cr, rgb(kHair), 4);
    setColour(cr, lighter(rgb(kHair), 0.3), 0.8);
    cairo_set_line_width(cr, 3);
    for (int k = 0; k < 5; ++k) {
        // Each arc sweeps 3.2 radians, just over half a turn, and starts one radian after the
        // last, which gives the coil its twist. The largest radius is 20 + 4 * 11 = 64, inside the
        // bun's half height of 66.
        cairo_arc(cr, bun.x, bun.y, 20 + k * 11, 0.3 + k, 3.5 + k);
        // Stroking inside the loop empties the path; otherwise cairo would join each arc to the
        // next with a straight line.
        cairo_stroke(cr);
    }
}

}  // namespace assetgen
