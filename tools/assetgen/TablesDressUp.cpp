// Levels 2, 6 and 7: makeup, jewellery and dress-up. Each worn layer is drawn around the bride's pose at its
// layer position; entry 0 is the bare state. Thumbnails show the worn item of the same entry, with its number.
#include <string>

#include "Draw.h"
#include "DressLookup.h"
#include "Tables.h"
#include "activities/dress_up/DressPositions.h"

namespace assetgen {

namespace {

// One kind of worn item. Its place in the array plus one is the category number used in file names
// and lookups.
struct Category {
    const char* name;
    int count;  // entries 1..count; entry 0 is the bare state
    Pt at;      // layer position
    int w, h;   // canvas of the worn layer
    DrawFn draw;
    // Equal to the place plus one in all three tables. File names take the place and the drawing
    // takes this number, so moving an entry means changing both.
    int param;  // category number the recipe draws
};

// The order also follows the indexes of dress::kMakeupLayerAt. Hair has a second image, the back
// hair, with a row of its own in dressUpImages.
const Category kMakeup[] = {
    {"Blush", 8, pt(dress::kMakeupLayerAt[0]), 360, 160, drawMakeupWorn, 1},
    {"Eyes", 8, pt(dress::kMakeupLayerAt[1]), 300, 90, drawMakeupWorn, 2},
    {"Brows", 8, pt(dress::kMakeupLayerAt[2]), 300, 110, drawMakeupWorn, 3},
    {"Lashes", 8, pt(dress::kMakeupLayerAt[3]), 300, 110, drawMakeupWorn, 4},
    {"Shadow", 8, pt(dress::kMakeupLayerAt[4]), 300, 110, drawMakeupWorn, 5},
    {"Lips", 8, pt(dress::kMakeupLayerAt[5]), 140, 80, drawMakeupWorn, 6},
    {"Hair", 8, pt(dress::kMakeupLayerAt[6]), 520, 800, drawMakeupWorn, 7},
};

const Category kGarment[] = {
    {"Necklace", 8, pt(dress::kGarmentLayerAt[0]), 400, 320, drawJewelWorn, 1},
    {"Choker", 8, pt(dress::kGarmentLayerAt[1]), 300, 260, drawJewelWorn, 2},
    {"Pendant", 8, pt(dress::kGarmentLayerAt[2]), 300, 320, drawJewelWorn, 3},
    {"Bridal Set", 10, pt(dress::kGarmentLayerAt[3]), 560, 760, drawJewelWorn, 4},
    {"Nose Ring", 8, pt(dress::kGarmentLayerAt[4]), 240, 220, drawJewelWorn, 5},
    {"Tikka", 8, pt(dress::kGarmentLayerAt[5]), 160, 240, drawJewelWorn, 6},
};

// The numbers differ from those of kGarment for items of the same name: Necklace is 1 there and 7
// here. Categories 5 to 10 share one canvas size.
const Category kDressUp[] = {
    {"Saree", 8, pt(dress::kDressLayerAt[0]), 460, 920, drawDressWorn, 1},
    {"Bangles", 8, pt(dress::kDressLayerAt[1]), 300, 200, drawDressWorn, 2},
    {"Shoes", 8, pt(dress::kDressLayerAt[2]), 300, 160, drawDressWorn, 3},
    {"Hair", 8, pt(dress::kDressLayerAt[3]), 300, 360, drawDressWorn, 4},
    {"Pendant", 8, pt(dress::kDressLayerAt[4]), 300, 380, drawDressWorn, 5},
    {"Choker", 8, pt(dress::kDressLayerAt[5]), 300, 380, drawDressWorn, 6},
    {"Necklace", 8, pt(dress::kDressLayerAt[6]), 300, 380, drawDressWorn, 7},
    {"Bridal Set", 10, pt(dress::kDressLayerAt[7]), 300, 380, drawDressWorn, 8},
    {"Nose Ring", 8, pt(dress::kDressLayerAt[8]), 300, 380, drawDressWorn, 9},
    {"Tikka", 8, pt(dress::kDressLayerAt[9]), 300, 380, drawDressWorn, 10},
};

// The dress-up scene shows the makeup again on its smaller face: category number and file stem.
struct DressMakeup {
    // Numbered as in kMakeup, and passed to drawMakeupWorn as its parameter.
    int category;
    const char* pattern;
};
// Covers categories 1 to 6 of kMakeup. Hair, number 7, is left out, and kDressUp has a Hair
// category of its own.
const DressMakeup kDressMakeup[] = {
    {2, "Dressup_Eye_Ball_1_%d.png"},  {1, "Dressup_Blush_1_%d.png"},   {3, "Dressup_EyeBrow_1_%d.png"},
    {5, "Dressup_EyeShadow_1_%d.png"}, {4, "Dressup_EyeLesh_1_%d.png"}, {6, "Dressup_Lip_1_%d.png"},
};

struct Family {
    const char* name;
    const Category* categories;
    // Length of the categories array, written by hand because the pointer does not carry it; the
    // loops and the range check in categoryName depend on it.
    int count;
    const char* worn;  // worn image pattern with the category filled in first
    // The first number is the category, the second the entry.
    const char* thumb;
    const char* button;
    int thumbW, thumbH, buttonW, buttonH;
};

const Family kFamilies[] = {
    {"makeup", kMakeup, 7, "makeup_use_item_%d_", "makup_panel_%d_%d.png", "Botam_makup_item_%d.png", 110, 100, 160,
     110},
    {"garment", kGarment, 6, "Garment_use_item_%d_", "Garment_View_panel_%d_%d.png", "Botam_Garment_item_%d.png", 150,
     140, 76, 112},  // narrow enough for the column at x 594..596 to stay on screen while a button pulses
    {"dressup", kDressUp, 10, "Dressup_use_item_%d_", "Dressup_View_panel_%d_%d.png", "Botam_dressup_item_%d.png", 110,
     110, 90, 88},
};

// Returns a pointer into the static table, or null for an unknown name.
const Family* family(const std::string& name) {
    for (const Family& f : kFamilies)
        if (name == f.name) return &f;
    return nullptr;
}

// "%d.png" is joined on after the category is filled in, so the entry number stays open for the
// image row: makeup category 3 gives "makeup_use_item_3_%d.png".
std::string wornPattern(const Family& f, int c) { return fillPattern(f.worn, c, 0) + "%d.png"; }

}  // namespace

// Finds the row by comparing pattern text, which works because dressUpImages builds its patterns
// with the same wornPattern. Null when the family is unknown or no row matches. It reads
// allImages, so it must not be called while the tables are still being built.
const ImageRow* wornRow(const std::string& familyName, int category) {
    const Family* f = family(familyName);
    if (!f) return nullptr;
    const std::string pattern = wornPattern(*f, category);
    for (const ImageRow& row : allImages())
        if (row.pattern == pattern) return &row;
    return nullptr;
}

// Categories count from 1: "garment" with 4 gives "Bridal Set". An unknown family or a number out
// of range gives an empty string.
std::string categoryName(const std::string& familyName, int category) {
    const Family* f = family(familyName);
    return f && category >= 1 && category <= f->count ? f->categories[category - 1].name : "";
}

// Lists the single scene and panel images first, then the makeup for the dress-up face, then the
// rows generated from kFamilies. A new category or entry count in those tables needs no new row
// here, apart from the hand-written ranges noted below.
std::vector<ImageRow> dressUpImages() {
    const int W = kDesignWidth, H = kDesignHeight;
    // The two back hair rows run over entries 0 to 8, to match the Hair counts in kMakeup and
    // kDressUp; change them together, or a hairstyle will lack its back part.
    std::vector<ImageRow> rows = {
        {"makeup_bg.png", {}, {}, W, H, drawBackground, 0xF48FB1, "room", {320, 568}, "makeup"},
        {"Dressup_bg.png", {}, {}, W, H, drawBackground, 0x7E57C2, "curtain", {320, 568}, "dressup"},
        {"macup_char_1.png", {}, {}, W, H, drawSkin, 0, "makeup", pt(dress::kMakeupBodyAt), "makeup"},
        {"makeup_EyeWhite.png", {}, {}, 300, 90, drawEyeWhites, 0, "makeup", pt(dress::kMakeupEyeWhiteAt), "makeup"},
        {"makeup_use_item_7_%d_1.png",
         {0, 8},
         {},
         560,
         860,
         drawMakeupBackHair,
         0,
         "makeup",
         pt(dress::kMakeupBackHairAt),
         "makeup"},
        {"Dressup_EyeWhite.png", {}, {}, 240, 280, drawEyeWhites, 0, "dress", pt(dress::kDressFaceAt), "dressup"},
        {"Dressup_Body.png", {}, {}, W, H, drawDressBody, 0, "", pt(dress::kDressBodyAt), "dressup"},
        {"Dressup_Face.png", {}, {}, 240, 280, drawDressFace, 0, "", pt(dress::kDressFaceAt), "dressup"},
        {"Dressup_use_item_4_%d_1.png",
         {0, 8},
         {},
         420,
         900,
         drawMakeupBackHair,
         0,
         "dress",
         pt(dress::kDressBackHairAt),
         "dressup"},
        {"btn_Colse.png", {}, {}, 100, 100, drawCloseButton, 0x9E9E9E, "", {}, "dressup"},
        {"makeup_side_panel.png", {}, {}, 170, 800, drawPanel, 0xF8BBD0, "", {577, 628}, "makeup"},
        {"Makeup_Penal.png", {}, {}, W, 200, drawPanel, 0xF06AB0, "", {320, 0}, "makeup"},
        {"Garment_View_Sub_Penal.png", {}, {}, W, 230, drawPanel, 0xFFD54A, "", {330, 68}, "garment"},
        {"Garment_View_Penal.png", {}, {}, 80, 780, drawPanel, 0xF2A81D, "", {600, 710}, "garment"},
        {"Dressup_View_Sub_Penal.png", {}, {}, 150, 700, drawPanel, 0xC49BE8, "", {478, 610}, "dressup"},
        {"Dressup_View_Penal.png", {}, {}, 106, 920, drawPanel, 0x9B51E0, "", {586, 610}, "dressup"},
        {"Color_Changes_Panle_img_bg.png", {}, {}, 480, 90, drawPanel, 0xFFFFFF, "", {50, 588}, "dressup"},
        {"Color_Changes_Panle_img.png", {}, {}, 400, 34, drawSliderTrack, 0, "", {}, "dressup"},
        {"Color_Changes_Panle1_img.png", {}, {}, 400, 34, drawSliderFill, 0, "", {}, "dressup"},
        {"Color_Changes_Buttons_img.png", {}, {}, 48, 48, drawSliderThumb, 0xE53950, "", {}, "dressup"},
    };
    // Each layer uses the same canvas size and position as Dressup_Face.png, so they line up
    // without offsets of their own. The range 0 to 8 is fixed here and must follow the counts in
    // kMakeup.
    for (const DressMakeup& m : kDressMakeup)
        rows.push_back({m.pattern,
                        {0, 8},
                        {},
                        240,
                        280,
                        drawMakeupWorn,
                        0,
                        "dress",
                        pt(dress::kDressFaceAt),
                        "dressup",
                        m.category});
    for (const Family& f : kFamilies) {
        for (int c = 1; c <= f.count; ++c) {
            const Category& cat = f.categories[c - 1];
            // One side is made a std::string so that the text is compared; == on two char pointers
            // would compare addresses. Jewellery is worn in the makeup pose, so two families share
            // it.
            const char* pose = f.name == std::string("makeup") || f.name == std::string("garment") ? "makeup" : "dress";
            // The range starts at 0, so the bare state gets an image as well.
            rows.push_back(
                {wornPattern(f, c), {0, cat.count}, {}, cat.w, cat.h, cat.draw, 0, pose, cat.at, f.name, cat.param});
            // The range {c, c} pins the category while the entry runs from 1, as the bare state
            // has no thumbnail. One row per category is needed because the counts differ: garment
            // category 4 runs to 10, the others to 8.
            rows.push_back({f.thumb, {c, c}, {1, cat.count}, f.thumbW, f.thumbH, drawItemThumb, 0, f.name, {}, f.name});
        }
        // Outside the inner loop, since a single row covers all the buttons of a family: for
        // makeup the number runs from 1 to 7.
        rows.push_back({f.button, {1, f.count}, {}, f.buttonW, f.buttonH, drawCategoryButton, 0, f.name, {}, f.name});
    }
    return rows;
}

}  // namespace assetgen
