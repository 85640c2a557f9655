// Level 1, the face spa. Face layers are full-screen canvases at (320, 570) so that they stack exactly;
// the other layers are drawn in design points around the same face.
#include "Draw.h"
#include "Tables.h"
#include "activities/face_spa/SpaPositions.h"

namespace assetgen {

// Builds the image list of one level as plain data and returns it; nothing is drawn here, since a
// row only names the function that will draw it. A row holds a file name pattern, up to two number
// ranges, a canvas size, the draw function, a colour, a text option, a position and a group. The
// scene pieces are written out first, then appendTools adds the shorter tool entries, and a
// numbered tool row goes in last. Positions come from the spa constants instead of being typed in.
std::vector<ImageRow> faceSpaImages() {
    const int W = kDesignWidth, H = kDesignHeight;
    // Shared by every face layer below. Those layers also share the W by H canvas, so a change of
    // size or position for just one of them would shift it against the others.
    const Pt face = pt(spa::kFaceAt);
    const char* g = "face_spa";
    // Ranges include both ends: "Dirt_%d.png" with {1, 2} stands for Dirt_1.png and Dirt_2.png,
    // and {1, 27} gives 27 shower frames. An empty range means a single file with no number. The
    // two shower switch rows match in size and position and differ in the last number, 0 for off
    // and 1 for on, so one image can replace the other in place.
    std::vector<ImageRow> rows = {
        {"Spa_Bg.jpg", {}, {}, W, H, drawBackground, 0x9ED9E8, "tiles", pt(spa::kScreenMiddleAt), g, 0, true},
        {"Spa_Hair_Back.png", {}, {}, W, H, drawHairBack, 0, "spa", face, g},
        {"Spa_Eye_Whit_Part.png", {}, {}, W, H, drawEyeWhites, 0, "spa", face, g},
        {"Spa_Eye_Ball.png", {}, {}, W, H, drawEyeBalls, 0x6B3E1E, "spa", face, g},
        {"spa_char.png", {}, {}, W, H, drawSkin, 0, "spa", face, g},
        {"Spa_Eye_Blink.png", {}, {}, W, H, drawClosedEyes, 0, "spa", face, g},
        {"Dirt_%d.png", {1, 2}, {}, 380, 580, drawDirt, 0, "", pt(spa::kDirtAt), g},
        {"Spa_Hair_Front.png", {}, {}, W, H, drawHairFront, 0, "spa", face, g},
        {"Left_eye_sedow.png", {}, {}, 100, 50, drawDarkCircle, 0, "", pt(spa::kEyeShadowAt[0]), g},
        {"Rigth_eye_Sedow.png", {}, {}, 100, 50, drawDarkCircle, 0, "", pt(spa::kEyeShadowAt[1]), g},
        {"Spa_Eye_Brow_Hair_L.png", {}, {}, 60, 50, drawStrayHairs, 0, "", pt(spa::kBrowHairAt[0]), g},
        {"Spa_Eye_Brow_Hair_R.png", {}, {}, 60, 50, drawStrayHairs, 0, "", pt(spa::kBrowHairAt[1]), g},
        {"Spa_Towal_%d.png", {1, 9}, {}, 480, 330, drawTowelOnHead, 0, "", pt(spa::kTowelAt), g},
        {"mask_%d.png", {1, 4}, {}, 400, 560, drawFaceMask, 0, "", pt(spa::kMaskAt), g},
        {"Spa_Panel.png", {}, {}, W, 360, drawPanel, 0xF8BBD0, "", {}, g},
        {"Towl_Penal.png", {}, {}, 600, 860, drawTowelPanel, 0x6FD3F7, "", pt(spa::kScreenMiddleAt), g},
        {"Towal_Thumb_%d.png", {1, 9}, {}, 150, kTowelThumbHeight, drawTowelThumb, 0, "", {}, g},
        {"DOT.png", {}, {}, 80, 80, drawDot, 0, "", {}, g},
        {"bubble.png", {}, {}, 120, 120, drawBubble, 0, "", {}, g},
        {"drop.png", {}, {}, 28, 38, drawDrop, 0, "", {}, g},
        {"right_hair_1.png", {}, {}, 20, 70, drawLongHair, 0, "", {}, g},
        {"Shower_Animation_%d.png", {1, 27}, {}, W, 900, drawShowerHead, 0, "", pt(spa::kShowerHeadAt), g},
        {"Shower_Water_Pip_Animation_%d.png", {1, 28}, {}, W, 800, drawShowerPipe, 0, "", pt(spa::kShowerPipeAt), g},
        {"Shower_Off.png", {}, {}, 300, 200, drawShowerSwitch, 0, "", pt(spa::kShowerSwitchAt), g, 0},
        {"Shower_On.png", {}, {}, 300, 200, drawShowerSwitch, 0, "", pt(spa::kShowerSwitchAt), g, 1},
    };
    // Panel tools (param 1: on a tile) and their details, then the tools as held.
    const std::vector<ToolImage> tools = {
        {"Spa_Penal_tiem_1.png", 240, 200, "towels", 0, 1},
        {"Spa_Penal_tiem_2.png", 264, 232, "bowl", 0x8BC34A, 1},
        {"Spa_Penal_tiem_2_1.png", 264, 232, "restingbrush:0", 0, 0},
        {"Spa_Penal_tiem_2_2.png", 264, 232, "label", 0x3D8B3A, 0},
        {"Spa_Penal_tiem_2_3.png", 264, 232, "cream", 0x8BC34A, 0},
        {"Spa_Penal_tiem_2_4.png", 264, 232, "restingbrush:1", 0, 0},
        {"Spa_Penal_tiem_3.png", 220, 180, "sponge", 0xF2D13A, 1},
        {"Spa_Penal_tiem_4.png", 172, 146, "bowl", 0x5C9DED, 1},
        {"Spa_Penal_tiem_4_1.png", 172, 146, "cream", 0x5C9DED, 0},
        {"Spa_Penal_tiem_7.png", 172, 146, "bowl", 0xF48FB1, 1},
        {"Spa_Penal_tiem_7_1.png", 172, 146, "cream", 0xF48FB1, 0},
        {"Spa_Penal_tiem_8.png", 120, 200, "tweezers:0", 0xB0B8C0, 1},
        {"Spa_Penal_tiem_9.png", 120, 200, "roller:0", 0xC49BE8, 1},
        {"Spa_Penal_tiem_10.png", 172, 146, "bowl", 0xF2B632, 1},
        {"Spa_Penal_tiem_10_1.png", 172, 146, "cream", 0xF2B632, 0},
        {"Spa_Penal_tiem_11.png", 160, 220, "dryer", 0xF06AB0, 1},
        {"Spa_Penal_tiem_12.png", 140, 340, "spray:0", 0x6FD3F7, 0},
        {"Spa_use_item_2.png", 160, 260, "brush:0", 0x8BC34A, 0},
        {"Spa_use_item_3.png", 220, 160, "sponge", 0xF2D13A, 0},
        {"Spa_use_item_4.png", 200, 280, "brush:1", 0x5C9DED, 0},
        {"Spa_use_item_7.png", 200, 280, "brush:1", 0xF48FB1, 0},
        {"Spa_use_item_8.png", 120, 280, "tweezers:0", 0xB0B8C0, 0},
        {"Spa_use_item_8_1.png", 120, 280, "tweezers:1", 0xB0B8C0, 0},
        {"Spa_use_item_9.png", 100, 280, "roller:0", 0xC49BE8, 0},
        {"Spa_use_item_10.png", 200, 280, "brush:1", 0xF2B632, 0},
        {"Spa_use_item_11.png", 200, 340, "dryer", 0xF06AB0, 0},
        {"Spa_use_item_12.png", 140, 340, "spray:0", 0x6FD3F7, 0},
        {"Spa_use_item_12_1.png", 140, 340, "spray:1", 0x6FD3F7, 0},
        {"Spa_use_item_12_2.png", 140, 340, "spray:2", 0x6FD3F7, 0},
    };
    // A tool made of several images repeats one canvas size: Spa_Penal_tiem_2.png and its parts
    // 2_1 to 2_4 are all 264 by 232, so the parts line up when laid over the bowl. Resize such a
    // set together.
    appendTools(rows, tools, g);
    // A ToolImage has no number range, so this series of nine files, Spa_use_item_9_1.png to
    // Spa_use_item_9_9.png, needs a full row. Its size and colour repeat those of
    // Spa_use_item_9.png, so keep them equal when either changes.
    rows.push_back({"Spa_use_item_9_%d.png", {1, 9}, {}, 100, 280, drawTool, 0xC49BE8, "roller:-1", {}, g});
    return rows;
}

}  // namespace assetgen
