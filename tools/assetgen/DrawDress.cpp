// The dress-up family's worn items, thumbnails and category buttons, and the hair garland ornaments.
// Worn items are drawn in design points around the pose of their scene, so that they land on the bride.
#include <algorithm>
#include <cmath>

#include "Draw.h"
#include "activities/hair_garland/GajraPositions.h"
#include "DressLookup.h"
#include "Pose.h"

namespace assetgen {

namespace {

// The tables below are indexed with a literal modulus (10, 10, 8, 9 and 9 entries). Changing a
// table's length means changing the literal where it is read, or the index runs past the end or
// leaves colours unused.
constexpr uint32_t kHairColours[] = {0x2B1A12, 0x5A3520, 0x8A5A2B, 0xB5651D, 0xD9A441,
                                     0x1B1B3A, 0x7B2D26, 0x4A2F5E, 0x6B4423, 0x333333};
constexpr uint32_t kIrisColours[] = {0x6B3E1E, 0x2F8FE0, 0x3DBB5A, 0x8A5A2B, 0x9B51E0,
                                     0x18B7B0, 0x555555, 0xB5651D, 0x2A3B9F, 0xD9A441};
constexpr uint32_t kFlowerColours[] = {0xFFFFFF, 0xFF5252, 0xFFB300, 0xF48FB1, 0xFFEB3B, 0xE040FB, 0xFF7043, 0x80D8FF};
constexpr uint32_t kBlushColours[] = {0xF48FB1, 0xFF8A80, 0xF06292, 0xFFAB91, 0xE57373,
                                      0xCE93D8, 0xFF80AB, 0xF4A582, 0xEC407A};
constexpr uint32_t kLipColours[] = {0xD98C80, 0xD32F2F, 0xC2185B, 0xE91E63, 0xAD1457,
                                    0xFF5252, 0x8E24AA, 0xF06292, 0xB71C1C};
const Rgb kGold = {0.91, 0.70, 0.23};

// Front hair, back hair and eyebrows take their colour from here, so the same entry number gives
// matching pieces; entry 12 wraps round to colour 2.
Rgb hairColour(int j) { return rgb(kHairColours[j % 10]); }

// Strokes whatever path the caller has built and clears it. Several open curves gathered first are
// painted in one pass, so a translucent stroke does not darken where they cross. The round cap and
// the width stay set on the context afterwards.
void stroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Draws a unit circle in a space scaled by rx and ry, so the round gradient becomes an ellipse
// fading from alpha at the centre to nothing at the rim. Both radii must be non-zero, since a zero
// scale puts the cairo context into an error state.
void softEllipse(cairo_t* cr, double x, double y, double rx, double ry, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // This gives up the reference from the create call; the context holds its own until the
    // restore puts the earlier source back.
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Hangs count + 1 gold beads on the lower part of an ellipse and puts a larger gem at its lowest
// point. count must be above zero because it divides the angle.
void beadArc(cairo_t* cr, Pt centre, double rx, double ry, double bead, int count, Rgb gem) {
    cairo_new_path(cr);
    for (int k = 0; k <= count; ++k) {
        // The angle runs from 1.1 pi to 1.9 pi, where the sine is negative. Design y grows
        // upwards, so the arc sags below the centre: with count 16, bead 8 is at 1.5 pi, the very
        // bottom, under the gem.
        double a = M_PI * (1.1 + 0.8 * k / count);
        ellipsePath(cr, centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry, bead, bead);
    }
    fillWithEdge(cr, kGold, 1.5);
    ellipsePath(cr, centre.x, centre.y - ry, bead * 2.2, bead * 2.2);
    fillWithEdge(cr, gem, 2);
}

// Front hair: a crown over the forehead and locks beside the face; the style changes with the entry.
void hairFront(cairo_t* cr, const Pose& p, int j) {
    // Sizes here are fractions of the face's half width and half height, so one shape fits poses
    // of different scale. Entry 5, for example, gets colour 5, a parting at +0.3, locks reaching
    // 0.55 of the half height below the face centre, and a flower.
    const Pt f = p.face;
    const Rgb c = hairColour(j);
    const double part = (j % 3 == 1) ? -0.35 : (j % 3 == 2 ? 0.3 : 0.0);
    const double lock = 0.3 + (j % 4) * 0.25;  // how far the side locks hang
    // Traces the outer edge from the left lock over the crown to the right lock, then returns
    // along the hairline through the parting. It is a lambda because the fill and the clip below
    // need exactly the same shape.
    auto outline = [&] {
        cairo_move_to(cr, f.x - p.rx * 1.12, f.y - p.ry * lock);
        cairo_curve_to(cr, f.x - p.rx * 1.3, f.y + p.ry * 1.35, f.x + p.rx * 1.3, f.y + p.ry * 1.35, f.x + p.rx * 1.12,
                       f.y - p.ry * lock);
        cairo_line_to(cr, f.x + p.rx * 0.92, f.y - p.ry * lock * 0.8);
        cairo_curve_to(cr, f.x + p.rx * 0.98, f.y + p.ry * 0.5, f.x + p.rx * 0.5, f.y + p.ry * 0.7, f.x + p.rx * part,
                       f.y + p.ry * 0.85);
        cairo_curve_to(cr, f.x - p.rx * 0.5, f.y + p.ry * 0.7, f.x - p.rx * 0.98, f.y + p.ry * 0.5, f.x - p.rx * 0.92,
                       f.y - p.ry * lock * 0.8);
        cairo_close_path(cr);
    };
    outline();
    fillWithEdge(cr, c, 2);
    // The strands stay on this hair: outside it they would be drawn over the back hair of another style.
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    // Seven strands start at the parting and fan out to 0.99 of the half width on either side.
    // They form one path, so the 0.7 alpha does not build up where they meet.
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, f.x + p.rx * part, f.y + p.ry * 1.0);
        cairo_curve_to(cr, f.x + k * p.rx * 0.3, f.y + p.ry * 1.0, f.x + k * p.rx * 0.35, f.y + p.ry * 0.85,
                       f.x + k * p.rx * 0.33, f.y + p.ry * 0.72);
    }
    stroke(cr, lighter(c, 0.3), std::max(1.5, p.rx / 60), 0.7);
    // Dropping the clip before the flower lets its petals reach beyond the hair outline.
    cairo_restore(cr);
    if (j % 3 == 2) {  // a flower in the hair
        ellipsePath(cr, f.x + p.rx * 0.75, f.y + p.ry * 0.85, p.rx * 0.13, p.rx * 0.13);
        fillWithEdge(cr, palette(j), 2);
    }
}

void hairBack(cairo_t* cr, const Pose& p, int j, double length) {
    const Pt f = p.face;
    // The length is counted in face half heights below the face centre, and the entry adds up to
    // 1.05 more. With a length of 0.9, entry 3 ends 1.95 half heights down; with 3.4 it ends at
    // 4.45.
    const double bottom = f.y - p.ry * (length + (j % 4) * 0.35);
    cairo_move_to(cr, f.x - p.rx * 1.2, bottom);
    cairo_curve_to(cr, f.x - p.rx * 1.5, f.y + p.ry * 0.9, f.x - p.rx * 0.8, f.y + p.ry * 1.4, f.x, f.y + p.ry * 1.35);
    cairo_curve_to(cr, f.x + p.rx * 0.8, f.y + p.ry * 1.4, f.x + p.rx * 1.5, f.y + p.ry * 0.9, f.x + p.rx * 1.2,
                   bottom);
    cairo_curve_to(cr, f.x + p.rx * 0.5, bottom - p.ry * 0.2, f.x - p.rx * 0.5, bottom - p.ry * 0.2, f.x - p.rx * 1.2,
                   bottom);
    cairo_close_path(cr);
    // Slightly darker than the front hair of the same entry, so the two layers stay distinct where
    // they overlap.
    fillWithEdge(cr, darker(hairColour(j), 0.1), 2);
}

// Draws one make-up entry for the given pose. Entry 0 is the bare choice for blush, eyelashes and
// eye shadow and draws nothing, while eyeballs, eyebrows, lips and hair have a visible entry 0.
void makeupItem(cairo_t* cr, const Pose& p, int category, int j) {
    // Literal sizes are meant for a face half width of 165, where s is 1; other poses scale them
    // in proportion.
    const double s = p.rx / 165;
    const Pt eyes[2] = {leftEye(p), rightEye(p)};
    switch (category) {
        case 1:  // blush
            if (j == 0) return;
            for (int side : {-1, 1})
                softEllipse(cr, p.face.x + side * p.rx * 0.58, p.noseY - 25 * s, 48 * s, 30 * s,
                            rgb(kBlushColours[j % 9]), 0.6);
            return;
        case 2:  // eyeballs
            irises(cr, p, rgb(kIrisColours[j % 10]));
            return;
        case 3: {  // eyebrows
            // The arch varies over four steps and the width over three, so the combinations repeat
            // after twelve entries. Entry 5 has an arch of 13 and a width of 10, both times s.
            const double arch = (8 + (j % 4) * 5) * s, width = (4 + (j % 3) * 3) * s;
            for (Pt e : eyes) {
                cairo_move_to(cr, e.x - p.eyeRx * 1.1, p.browY - 6 * s);
                cairo_curve_to(cr, e.x - p.eyeRx * 0.4, p.browY + arch, e.x + p.eyeRx * 0.4, p.browY + arch,
                               e.x + p.eyeRx * 1.1, p.browY - 2 * s);
            }
            // Entry 0 is a thin brown brow that ignores the computed width; the others follow the
            // hair colour of the same entry, darkened.
            stroke(cr, j == 0 ? rgb(0x6B4423) : darker(hairColour(j), 0.2), j == 0 ? 3 * s : width);
            return;
        }
        case 4:  // eyelashes
            if (j == 0) return;
            for (Pt e : eyes)
                for (int k = 0; k < 3 + j % 5; ++k) {
                    // Spreads 3 to 7 lashes evenly about the eye's centre: with three, t is -1/3,
                    // 0 and 1/3. The tips use a wider factor than the roots (2.3 against 1.8),
                    // which makes the lashes fan outwards.
                    double t = (k + 0.5) / (3 + j % 5) - 0.5;
                    cairo_move_to(cr, e.x + t * p.eyeRx * 1.8, e.y + p.eyeRy * 0.95);
                    cairo_line_to(cr, e.x + t * p.eyeRx * 2.3, e.y + p.eyeRy * (1.6 + 0.1 * (j % 4)));
                }
            stroke(cr, {0.05, 0.05, 0.05}, 2.5 * s);
            return;
        case 5:  // eye shadow
            if (j == 0) return;
            for (Pt e : eyes)
                softEllipse(cr, e.x, e.y + p.eyeRy * 0.9, p.eyeRx * 1.25, p.eyeRy * 1.1, palette(j + 4), 0.7);
            return;
        case 6: {  // lips
            const Rgb c = rgb(kLipColours[j % 9]);
            const double w = 44 * s, h = 16 * s;
            cairo_move_to(cr, p.face.x - w, p.mouthY);
            // The two upper curves meet at 0.7 h, below their highest control points at 1.4 h,
            // which makes the dip in the middle of the upper lip. The lower lip is a single curve
            // back to the left corner.
            cairo_curve_to(cr, p.face.x - w * 0.5, p.mouthY + h * 1.4, p.face.x - 8 * s, p.mouthY + h, p.face.x,
                           p.mouthY + h * 0.7);
            cairo_curve_to(cr, p.face.x + 8 * s, p.mouthY + h, p.face.x + w * 0.5, p.mouthY + h * 1.4, p.face.x + w,
                           p.mouthY);
            cairo_curve_to(cr, p.face.x + w * 0.5, p.mouthY - h * 1.6, p.face.x - w * 0.5, p.mouthY - h * 1.6,
                           p.face.x - w, p.mouthY);
            cairo_close_path(cr);
            fillWithEdge(cr, c, 2 * s);
            return;
        }
        // Category 0 comes here, and so does a number outside 1 to 6.
        default:  // hair
            hairFront(cr, p, j);
    }
}

// Draws one piece of jewellery around the pose's face; entry 0 means none worn. A category outside
// 1 to 5 falls to the forehead pendant, so a caller that uses 0 for "no jewellery" must test for
// it first, as drawDressWorn does.
void jewel(cairo_t* cr, const Pose& p, int category, int j) {
    if (j == 0) return;
    const double s = p.rx / 165, chin = p.face.y - p.ry;
    const Rgb gem = palette(j + 1);
    switch (category) {
        case 1:
            beadArc(cr, {p.face.x, chin - 20 * s}, 120 * s, 110 * s, 7 * s, 16, gem);
            break;
        case 2:
            cairo_move_to(cr, p.face.x - 58 * s, chin - 40 * s);
            // The control points pull the band down to chin - 62.5 s in the middle (a quarter of
            // 40 plus three quarters of 70), which is where the middle bead sits.
            cairo_curve_to(cr, p.face.x - 40 * s, chin - 70 * s, p.face.x + 40 * s, chin - 70 * s, p.face.x + 58 * s,
                           chin - 40 * s);
            stroke(cr, kGold, 16 * s);
            for (int k = -2; k <= 2; ++k)
                ellipsePath(cr, p.face.x + k * 20 * s, chin - 62 * s - std::abs(k) * 2 * s, 5 * s, 5 * s);
            fillWithEdge(cr, gem, 1);
            break;
        case 3:
            cairo_move_to(cr, p.face.x - 70 * s, chin - 30 * s);
            cairo_line_to(cr, p.face.x, chin - 190 * s);
            cairo_line_to(cr, p.face.x + 70 * s, chin - 30 * s);
            stroke(cr, kGold, 3 * s);
            // The pendant's top is 10 s above the point where the chain meets, so the filled gem,
            // painted later, covers the joint.
            cairo_move_to(cr, p.face.x, chin - 180 * s);
            cairo_line_to(cr, p.face.x + 22 * s, chin - 215 * s);
            cairo_line_to(cr, p.face.x, chin - 250 * s);
            cairo_line_to(cr, p.face.x - 22 * s, chin - 215 * s);
            cairo_close_path(cr);
            fillWithEdge(cr, gem, 3 * s);
            break;
        case 4:
            // Three nested strands with horizontal radii of 110, 145 and 180 and vertical radii of
            // 80, 135 and 190, times s. The bead count grows with the radius, so the longer
            // strands are not left sparse.
            for (int k = 0; k < 3; ++k)
                beadArc(cr, {p.face.x, chin - 10 * s}, (110 + k * 35) * s, (80 + k * 55) * s, (6 + k) * s, 14 + k * 4,
                        gem);
            for (int side : {-1, 1}) {
                ellipsePath(cr, p.face.x + side * p.rx * 1.0, p.eyeY - p.ry * 0.45, 14 * s, 20 * s);
                fillWithEdge(cr, gem, 2 * s);
            }
            break;
        case 5: {
            // The ring sits to the right of the nose, and its chain runs from the ring's right
            // side to the edge of the face, a little below eye level.
            const Pt ring{p.face.x + 24 * s, p.noseY - 14 * s};
            cairo_arc(cr, ring.x, ring.y, 22 * s, 0, 2 * M_PI);
            stroke(cr, kGold, 4 * s);
            cairo_move_to(cr, ring.x + 20 * s, ring.y);
            cairo_curve_to(cr, ring.x + 80 * s, ring.y - 20 * s, ring.x + 120 * s, ring.y + 20 * s,
                           p.face.x + p.rx * 0.98, p.eyeY - p.ry * 0.2);
            stroke(cr, kGold, 2 * s);
            ellipsePath(cr, ring.x, ring.y - 22 * s, 6 * s, 6 * s);
            fillWithEdge(cr, gem, 1);
            break;
        }
        default: {
            const double top = p.face.y + p.ry * 0.8, bottom = p.face.y + p.ry * 0.5;
            cairo_move_to(cr, p.face.x, top);
            // The chain stops 16 s above the gem's centre. The gem is 20 s tall from centre to
            // top, so it hides the end of the chain.
            cairo_line_to(cr, p.face.x, bottom + 16 * s);
            stroke(cr, kGold, 3 * s);
            ellipsePath(cr, p.face.x, bottom, 16 * s, 20 * s);
            fillWithEdge(cr, gem, 3 * s);
        }
    }
}

// Painted from back to front: blouse, skirt, pleats, gold border, then the pallu across them.
// Reordering the fills would bury the pallu or the border. The sizes are plain design points
// without the face scale, so they fit the "dress" pose alone.
void saree(cairo_t* cr, int j) {
    if (j == 0) return;
    const Rgb c = palette(j);
    const Pose& p = pose("dress");
    const double x = p.face.x, neck = p.face.y - p.ry;
    cairo_move_to(cr, x - 58, neck - 45);  // blouse
    cairo_line_to(cr, x + 58, neck - 45);
    cairo_line_to(cr, x + 54, neck - 170);
    cairo_line_to(cr, x - 54, neck - 170);
    cairo_close_path(cr);
    fillWithEdge(cr, darker(c, 0.3), 3);
    cairo_move_to(cr, x - 70, neck - 190);  // pleated skirt down to the feet
    // The waist follows the pose's neck, but the lower heights (450, 250 and 130) are fixed on the
    // canvas. Moving the face therefore stretches the skirt instead of shifting it.
    cairo_curve_to(cr, x - 110, 450, x - 130, 250, x - 120, 130);
    cairo_line_to(cr, x + 130, 130);
    cairo_curve_to(cr, x + 135, 250, x + 110, 450, x + 70, neck - 190);
    cairo_close_path(cr);
    fillWithEdge(cr, c, 3);
    // Pleats start 10 points under the waist and widen from 20 to 42 points apart. They end at
    // 135, just inside the hem at 130, where the border drawn next covers their ends' approach.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x + k * 20, neck - 200);
        cairo_line_to(cr, x + k * 42, 135);
    }
    stroke(cr, darker(c, 0.2), 3);
    cairo_move_to(cr, x - 125, 150), cairo_line_to(cr, x + 133, 150);
    stroke(cr, kGold, 14);
    cairo_move_to(cr, x + 70, neck - 40);  // the pallu over the shoulder
    cairo_curve_to(cr, x + 40, neck - 150, x - 40, neck - 250, x - 80, neck - 330);
    cairo_line_to(cr, x - 40, neck - 360);
    cairo_curve_to(cr, x, neck - 260, x + 70, neck - 170, x + 110, neck - 60);
    cairo_close_path(cr);
    fillWithEdge(cr, lighter(c, 0.15), 3);
}

// Entry 4 gives three bangles on each side, at heights 712, 721 and 730, coloured palette, gold,
// palette. The stroke is inside the loop because the colour alternates.
void bangles(cairo_t* cr, int j) {
    if (j == 0) return;
    const Pose& p = pose("dress");
    for (int side : {-1, 1})
        for (int k = 0; k < 2 + j % 3; ++k) {
            ellipsePath(cr, p.face.x + side * 100, 712 + k * 9, 20, 6);
            stroke(cr, k % 2 ? kGold : palette(j), 5);
        }
}

void shoes(cairo_t* cr, int j) {
    if (j == 0) return;
    const Pose& p = pose("dress");
    for (int side : {-1, 1}) {
        const double x = p.face.x + side * 48;
        cairo_move_to(cr, x - 34, 100);
        // With control points at 140 and the sole at 100, the top of the shoe peaks at 130, level
        // with the saree's hem.
        cairo_curve_to(cr, x - 36, 140, x + 34, 140, x + 36, 100);
        cairo_close_path(cr);
        fillWithEdge(cr, palette(j + 5), 3);
        ellipsePath(cr, x, 122, 6, 6);
        fillWithEdge(cr, kGold, 1);
    }
}

// Jewellery category shown by dress-up categories 5 to 10 (the same pieces as the jewellery activity's 3, 2, 1, 4, 5,
// 6).
int linkedJewel(int dressCategory) {
    static const int link[] = {0, 0, 0, 0, 0, 3, 2, 1, 4, 5, 6};
    // The range check keeps the index inside the table, and 0 tells the caller there is no linked
    // piece. Category 7, for instance, gives jewellery category 1.
    return dressCategory >= 5 && dressCategory <= 10 ? link[dressCategory] : 0;
}

}  // namespace

void drawMakeupWorn(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    makeupItem(cr, pose(job.row->label), job.row->param, job.i);
}

void drawMakeupBackHair(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    // The "dress" scene gets long hair down the back; other poses get hair that starts near chin
    // level, before the entry's own extra length.
    const bool dress = job.row->label == "dress";
    hairBack(cr, pose(job.row->label), job.i, dress ? 3.4 : 0.9);
}

void drawJewelWorn(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    jewel(cr, pose(job.row->label), job.row->param, job.i);
}

void drawDressWorn(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    // A category outside 1 to 10 draws nothing. Hair uses the same routine as the make-up scene,
    // with the "dress" pose.
    const int c = job.row->param;
    if (c == 1) saree(cr, job.i);
    if (c == 2) bangles(cr, job.i);
    if (c == 3) shoes(cr, job.i);
    if (c == 4) hairFront(cr, pose("dress"), job.i);
    if (linkedJewel(c)) jewel(cr, pose("dress"), linkedJewel(c), job.i);
}

// Draws entry j of a worn layer into the box (x, y, w, h), cropped to what it shows and scaled to fit,
// so that a small piece (a nose ring on a large canvas) still fills its thumbnail.
static void wornInBox(cairo_t* cr, const ImageRow* worn, int j, double x, double y, double w, double h) {
    // Without a worn row the tile simply keeps its frame and label.
    if (!worn) return;
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, worn->width, worn->height);
    cairo_t* lc = cairo_create(layer);
    // The wanted entry goes in as the inner job's i, because that is where the worn drawing
    // functions read it.
    Job inner{worn, "", j, 0};
    worn->draw(lc, inner);
    cairo_destroy(lc);
    // Cairo must finish its pending drawing before the pixels are read directly.
    cairo_surface_flush(layer);
    const unsigned char* data = cairo_image_surface_get_data(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    // The box starts inside out, so the first visible pixel sets all four sides, and x1 stays -1
    // if the layer is blank, as with an entry 0 that draws nothing.
    int x0 = worn->width, y0 = worn->height, x1 = -1, y1 = -1;
    for (int py = 0; py < worn->height; ++py)
        for (int px = 0; px < worn->width; ++px)
            if ((*reinterpret_cast<const uint32_t*>(data + py * stride + px * 4) >> 24) > 8) {  // alpha of ARGB32
                // Pixels with an alpha of 8 or less out of 255 are ignored, so the faintest rim of
                // a soft gradient does not enlarge the crop.
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
            }
    if (x1 >= 0) {
        constexpr double kMaxZoom = 4.0;
        const double bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        // The tighter side decides, up to the zoom limit. A 20 by 10 piece in a 100 by 80 box
        // could grow 5 or 8 times but stops at 4, so it is drawn 80 by 40, centred with margins of
        // 10 and 20.
        const double scale = std::min({w / bw, h / bh, kMaxZoom});
        cairo_save(cr);
        cairo_translate(cr, x + (w - bw * scale) / 2, y + (h - bh * scale) / 2);
        cairo_scale(cr, scale, scale);
        // Shifting the layer by the crop's corner brings the visible part to the origin, and the
        // rectangle then limits the painting to it.
        cairo_set_source_surface(cr, layer, -x0, -y0);
        cairo_rectangle(cr, 0, 0, bw, bh);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(layer);
}

// Here job.i is the category, which also sets the tile's tint, and job.j is the entry shown. The
// picture box ends 26 pixels above the bottom to leave room for the number.
void drawItemThumb(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Rgb c = palette(job.i + 8);
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 16);
    fillWithEdge(cr, lighter(c, 0.75), 4);
    wornInBox(cr, wornRow(job.row->label, job.i), job.j, 10, 8, w - 20, h - 34);
    centredText(cr, std::to_string(job.j), w / 2, h - 18, 22, darker(c, 0.4), {1, 1, 1}, 0);
}

void drawCategoryButton(cairo_t* cr, const Job& job) {
    const double w = job.width(), h = job.height();
    const Rgb c = palette(job.i);
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 18);
    fillWithEdge(cr, lighter(c, 0.2), 4);
    roundedRectPath(cr, 12, 10, w - 24, h - 44, 12);
    setColour(cr, {1, 1, 1}, 0.85);
    cairo_fill(cr);
    // Entry 2 represents the category. Entry 0 would leave the panel empty for the many pieces
    // that treat it as "nothing worn".
    wornInBox(cr, wornRow(job.row->label, job.i), 2, 14, 12, w - 28, h - 48);
    const std::string name = categoryName(job.row->label, job.i);
    centredText(cr, name, w / 2, h - 20, fitTextSize(cr, name, w - 14, 20), {1, 1, 1}, darker(c, 0.5), 3);
}

// job.i chooses the arrangement and job.j the variant. Variant 0 is a plain white form with
// smaller and fewer blooms; the others vary colour, petal shape, size and number.
void drawOrnament(cairo_t* cr, const Job& job) {
    designSpace(cr, job);
    const Pt bun = pt(gajra::kOrnamentAt);
    const int k = job.i, v = job.j;
    // The arrangement shifts the colour by three places, so the same variant differs between
    // arrangements: variant 1 takes colour 4 in arrangement 1 and colour 7 in arrangement 2.
    const Rgb petal = v == 0 ? rgb(0xFFFFFF) : rgb(kFlowerColours[(v + k * 3) % 8]);
    const int kind = v % 3;
    auto bloom = [&](double x, double y, double r) {
        for (int n = 0; n < 5; ++n) {
            // Adding kind turns the flower by 0, 1 or 2 radians, so the variants differ in angle
            // as well as in petal width.
            double a = n * 2 * M_PI / 5 + kind;
            ellipsePath(cr, x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * (kind == 1 ? 0.55 : 0.42),
                        r * 0.42);
        }
        fillWithEdge(cr, petal, 1.2);
        ellipsePath(cr, x, y, r * 0.3, r * 0.3);
        setColour(cr, kind == 2 ? rgb(0xF2A81D) : rgb(0xFFD54A));
        cairo_fill(cr);
    };
    // Variant 7 gives a radius of 19 and a count of 12. The count is never below 5, so the
    // division by count - 1 in the crown cannot hit zero.
    const double r = v == 0 ? 8 : 13 + (v % 4) * 2;
    const int count = v == 0 ? 5 : 10 + v % 5;
    if (k == 1) {  // a crown of flowers over the top of the bun
        for (int n = 0; n < count; ++n) {
            // Dividing by count - 1 puts a bloom on both ends of the arc, at 0.1 pi and 0.9 pi.
            double a = M_PI * (0.1 + 0.8 * n / (count - 1));
            bloom(bun.x + std::cos(a) * 98, bun.y + std::sin(a) * 84, r);
        }
    } else if (k == 2) {  // a ring round the bun with strands hanging down; the bun hides its middle
        for (int n = 0; n < count + 6; ++n) {
            // A closed ring divides by the full number instead, or the last bloom would land on
            // the first. Variant 7 has 18 blooms, 20 degrees apart.
            double a = 2 * M_PI * n / (count + 6);
            bloom(bun.x + std::cos(a) * 86, bun.y + std::sin(a) * 74, r * 0.9);
        }
        for (int s = -1; s <= 1; ++s)
            for (int n = 1; n <= (v == 0 ? 2 : 6); ++n) bloom(bun.x + s * 40, bun.y - 70 - n * 2.2 * r, r * 0.7);
    } else {  // a cluster on the side of the bun with a long string hanging from it
        // The cluster fills rows of three, and n / 3 relies on integer division to step down a
        // row. Variant 7 has 8 blooms, in rows of 3, 3 and 2.
        for (int n = 0; n < count / 2 + 2; ++n) bloom(bun.x + 24 + (n % 3) * 18, bun.y + 24 - (n / 3) * 20, r);
        for (int n = 1; n <= (v == 0 ? 3 : 9); ++n) bloom(bun.x + 66, bun.y - 30 - n * 2 * r, r * 0.7);
    }
}

void drawOrnamentButton(cairo_t* cr, const Job& job) {
    const double w = job.width(), d = w;  // the disc, moved down by the row's parameter
    const Rgb c = palette(job.i);
    // This works in pixels with y growing downwards, so a positive parameter lowers the disc from
    // the middle of the button.
    cairo_translate(cr, 0, job.height() / 2.0 - d / 2 + job.row->param);
    ellipsePath(cr, w / 2, d / 2, w / 2 - 4, d / 2 - 4);
    fillWithEdge(cr, c, 5);
    for (int n = 0; n < 6; ++n) {
        // Six white flowers span 0.15 pi to 0.85 pi. The sine is subtracted below because y points
        // down here, which makes the arc curve over the number.
        double a = M_PI * (0.15 + 0.7 * n / 5.0);
        ellipsePath(cr, w / 2 + std::cos(a) * w * 0.28, d * 0.62 - std::sin(a) * d * 0.28, w * 0.07, w * 0.07);
    }
    fillWithEdge(cr, {1, 1, 1}, 1.5);
    centredText(cr, std::to_string(job.i), w / 2, d * 0.62, d * 0.3, {1, 1, 1}, darker(c, 0.5), 4);
}

}  // namespace assetgen
