// Level 4, the leg spa. The shower pieces and the stamp, hit and drop images are shared with the face spa.
#include "Draw.h"
#include "Tables.h"
#include "activities/leg_spa/LegPositions.h"

namespace assetgen {

// Gathers the images of one level in two steps: full rows for the scene and the marks on the skin,
// then compact tool entries that appendTools adds to the same list. The caller gets a single list
// and can't tell from it which step a row came from.
std::vector<ImageRow> legSpaImages() {
    const int W = kDesignWidth, H = kDesignHeight;
    const char* g = "leg_spa";
    // The background and the legs have a position here; the patches, strips and drops leave it
    // empty. Hair, wax mask and wax strip rows all run from 1 to 4, so a further hair patch needs
    // a matching number in each.
    std::vector<ImageRow> rows = {
        {"Leg_Spa_Bg.png", {}, {}, W, H, drawBackground, 0xC5E1A5, "tiles", pt(leg::kScreenMiddleAt), g},
        {"Spa_Leg.png", {}, {}, W, H, drawLegs, 0, "", pt(leg::kLegAt), g},
        {"Left_Leg_Hair_%d.png", {1, 4}, {}, 110, 150, drawLegHairPatch, 0, "", {}, g},
        {"Wex_mask_%d.png", {1, 4}, {}, 110, 160, drawWaxPatch, 0, "", {}, g},
        {"Wax_Belt_Use_%d.png", {1, 4}, {}, 140, 240, drawWaxStrip, 0, "", {}, g},
        {"Long_Hair.png", {}, {}, 16, 90, drawLongHair, 0, "", {}, g},
        {"Leg_Durt_%d.png", {1, 2}, {}, 170, 330, drawDirtPatch, 0, "", {}, g},
        {"Leg_Pain_%d.png", {1, 2}, {}, 150, 220, drawRedPatch, 0, "", {}, g},
        {"Tube_Drop_On_Leg.png", {}, {}, 60, 44, drawCreamBlob, 0, "", {}, g},
        {"Tube_Care_%d.png", {1, 2}, {}, 140, 170, drawCreamSpread, 0, "", {}, g},
        {"Foam_Particuls.png", {}, {}, 70, 70, drawFoam, 0, "", {}, g},
    };
    // Entries give name, width, height, shape, colour and a last number, which is 1 for the six
    // base panel tools and 0 for their parts and the held tools. Parts keep their base's canvas:
    // Belt_01.png and Wax_Box_up.png are 208 by 214 like the box in Leg_Penal_tiem_5.png, so they
    // fit over it.
    const std::vector<ToolImage> tools = {
        {"Leg_Penal_tiem_1.png", 264, 232, "dish", 0x6FD3F7, 1},
        {"Leg_Penal_tiem_1_1.png", 264, 232, "soap", 0xF48FB1, 0},
        {"Leg_Penal_tiem_1_2.png", 264, 232, "restingbrush:0", 0, 0},
        {"Leg_Penal_tiem_1_3.png", 264, 232, "bubbles", 0, 0},
        {"Leg_Penal_tiem_2.png", 220, 170, "towel", 0x5C9DED, 1},
        {"Leg_Penal_tiem_3.png", 120, 200, "tweezers:0", 0xB0B8C0, 1},
        {"Leg_Penal_tiem_4.png", 172, 146, "waxpot", 0xE0A030, 1},
        {"Leg_Penal_tiem_4_1.png", 172, 146, "spatula:0", 0xE0A030, 0},
        {"Leg_Penal_tiem_5.png", 208, 214, "box", 0x5C9DED, 1},
        {"Belt_01.png", 208, 214, "strip", 0x5C9DED, 0},
        {"Wax_Box_up.png", 208, 214, "box", 0x3D7BC8, 0},
        {"Leg_Penal_tiem_6.png", 220, 140, "tube", 0x3DBB5A, 1},
        {"Leg_use_item_1.png", 150, 100, "soap", 0xF48FB1, 0},
        {"Leg_use_item_2.png", 200, 150, "towel", 0x5C9DED, 0},
        {"Leg_use_item_3.png", 120, 280, "tweezers:0", 0xB0B8C0, 0},
        {"Leg_use_item_3_1.png", 120, 280, "tweezers:1", 0xB0B8C0, 0},
        {"Leg_use_item_4.png", 200, 220, "spatula:1", 0xE0A030, 0},
        {"Leg_use_item_5.png", 110, 160, "strip", 0x5C9DED, 0},
        {"Leg_use_item_6.png", 200, 120, "tube:0", 0x3DBB5A, 0},
        {"Leg_use_item_6_1.png", 200, 120, "tube:1", 0x3DBB5A, 0},
        {"Tube_Drop.png", 24, 34, "drip", 0, 0},
    };
    // The entries hold no group, so it is passed in beside them.
    appendTools(rows, tools, g);
    return rows;
}

}  // namespace assetgen
