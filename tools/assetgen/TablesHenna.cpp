// Levels 3 and 5, hand and leg henna. Skin, shadow, lemon tint and designs share one geometry per variant,
// placed at the positions the scenes give them.
#include "Draw.h"
#include "Tables.h"
#include "activities/henna/HennaPositions.h"

namespace assetgen {

namespace {
// Lists the images for the hand and the leg in one table, with a parallel run of rows for each:
// shadow, skin, lemon mask, wet designs, dry designs and thumbnails. Both runs use the same draw
// functions and tell them which limb to draw through the text "hand" or "leg". The tools, the
// shower frames and the buttons follow and serve neither limb in particular. These two colours are
// what separates a Black_ design row from its Red_ partner.
constexpr uint32_t kWetHenna = 0x2B1B10, kDryHenna = 0xB33A1E;
}

// Unlike the spa tables, this one writes its tools as full rows that name drawTool, with no
// appendTools step, so the braced list is the whole result.
std::vector<ImageRow> hennaImages() {
    const char* g = "henna";
    // Each placement carries separate shadow, skin, lemon and design positions, so a layer can be
    // moved in the constants without touching the rows.
    const henna::BodyPlacement& hand = henna::kHandAt;
    const henna::BodyPlacement& leg = henna::kLegAt;
    // Hand layers are all 620 by 1000 and leg layers all 640 by 800. The black, red and thumbnail
    // rows run from 1 to 8 alike, so number 3 names Black_Hand_Mhandi_3.png, Red_Hand_Mhandi_3.png
    // and Hand_Mahendi_Thumb_3.png; a ninth design means widening all three ranges.
    std::vector<ImageRow> rows = {
        {"Hand_Mahndi_Bg.png",
         {},
         {},
         kDesignWidth,
         kDesignHeight,
         drawBackground,
         0xFFCC80,
         "flowers",
         pt(henna::kScreenMiddleAt),
         g},
        {"Hand_Shadow.png", {}, {}, 620, 1000, drawHennaShadow, 0, "hand", pt(hand.shadow), g},
        {"Mahndi_Hand.png", {}, {}, 620, 1000, drawHennaSkin, 0, "hand", pt(hand.skin), g},
        {"Lemon_Hand_Mask.png", {}, {}, 620, 1000, drawLemonMask, 0, "hand", pt(hand.lemon), g},
        {"Black_Hand_Mhandi_%d.png", {1, 8}, {}, 620, 1000, drawHennaDesign, kWetHenna, "hand", pt(hand.design), g},
        {"Red_Hand_Mhandi_%d.png", {1, 8}, {}, 620, 1000, drawHennaDesign, kDryHenna, "hand", pt(hand.design), g},
        {"Hand_Mahendi_Thumb_%d.png", {1, 8}, {}, 150, 180, drawHennaThumb, 0, "hand", {}, g},
        {"Leg_Shadow.png", {}, {}, 640, 800, drawHennaShadow, 0, "leg", pt(leg.shadow), g},
        {"Mahndi_Leg.png", {}, {}, 640, 800, drawHennaSkin, 0, "leg", pt(leg.skin), g},
        {"Lemon_Leg_Mask.png", {}, {}, 640, 800, drawLemonMask, 0, "leg", pt(leg.lemon), g},
        {"Black_Leg_Mhandi_%d.png", {1, 8}, {}, 640, 800, drawHennaDesign, kWetHenna, "leg", pt(leg.design), g},
        {"Red_Leg_Mhandi_%d.png", {1, 8}, {}, 640, 800, drawHennaDesign, kDryHenna, "leg", pt(leg.design), g},
        {"Leg_Mahendi_Thumb_%d.png", {1, 8}, {}, 150, 180, drawHennaThumb, 0, "leg", {}, g},
        {"Mhandi_penal.png", {}, {}, kDesignWidth, 220, drawPanel, 0xFFB74D, "", {}, g},
        {"Mahndi_Penal_Tool_1.png", {}, {}, 180, 180, drawTool, 0x3E7B27, "cone:0", {}, g, 1},
        {"Mahndi_Penal_Tool_2.png", {}, {}, 340, 180, drawTool, 0xFFF176, "plate:0", {}, g},
        {"Mahndi_Penal_Tool_2_1.png", {}, {}, 340, 180, drawTool, 0xFFF176, "plate:1", {}, g},
        {"Mahndi_Penal_Tool_3.png", {}, {}, 200, 160, drawTool, 0x6FD3F7, "cloth", {}, g, 1},
        {"Mahndi_Use_Tool_1.png", {}, {}, 200, 300, drawTool, 0x3E7B27, "cone:1", {}, g},
        {"Mahndi_Use_Tool_2.png", {}, {}, 110, 90, drawTool, 0xF5E04A, "lemon", {}, g},
        {"Mahndi_Use_Tool_3.png", {}, {}, 180, 140, drawTool, 0x6FD3F7, "cloth", {}, g},
        {"Penal_Lemon.png", {}, {}, 110, 90, drawTool, 0xF5E04A, "lemon", {}, g},
        {"Mahndi_Shower_Animation_%d.png",
         {1, 27},
         {},
         kDesignWidth,
         900,
         drawHennaShower,
         0,
         "",
         pt(henna::kShowerAt),
         g},
        {"BTN_Close.png", {}, {}, 80, 80, drawCloseButton, 0xE53935, "", {}, g},
        {"LevelDone_next.png", {}, {}, 100, 100, drawArrowButton, 0x3DBB5A, "", {}, g},
        {"Clock_Round.png", {}, {}, 64, 64, drawClockRound, 0, "", {}, g},
    };
    return rows;
}

}  // namespace assetgen
