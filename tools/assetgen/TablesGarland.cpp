// Level 8, the hair garland: ornaments 1 and 3 have 15 variants, ornament 2 has 8; variant 0 is the start.
#include "Draw.h"
#include "Tables.h"
#include "activities/hair_garland/GajraPositions.h"

namespace assetgen {

std::vector<ImageRow> garlandImages() {
    const int W = kDesignWidth, H = kDesignHeight;
    const char* g = "garland";
    const Pt bun = pt(gajra::kOrnamentAt), body = pt(gajra::kBodyAt);
    return {
        {"Gajra_BG_Animation_%d.png",
         {1, 2},
         {},
         W,
         H,
         drawBackground,
         0xFFAB91,
         "flowers",
         pt(gajra::kBackgroundAt),
         g},
        {"Gajra_Charater.png", {}, {}, W, H, drawGarlandBride, 0, "", body, g},
        {"Hair_Middel.png", {}, {}, W, H, drawGarlandHairMiddle, 0, "", body, g},
        {"Gajra_Item_%d_%d.png", {1, 1}, {0, 15}, 460, 700, drawOrnament, 0, "", bun, g},
        {"Gajra_Item_%d_%d.png", {2, 2}, {0, 8}, 460, 700, drawOrnament, 0, "", bun, g},
        {"Gajra_Item_%d_%d.png", {3, 3}, {0, 15}, 460, 700, drawOrnament, 0, "", bun, g},
        // The buttons stand at 655, 360 and 215: each disc is drawn this far below its image's centre (image
        // taller by twice that), so that the discs stand evenly apart and every image stays clear of the next.
        {"Gajra_Btn_%d.png", {1, 1}, {}, 110, 110 + 2 * 84, drawOrnamentButton, 0, "", {}, g, 84},
        {"Gajra_Btn_%d.png", {2, 2}, {}, 110, 110 + 2 * 33, drawOrnamentButton, 0, "", {}, g, -33},
        {"Gajra_Btn_%d.png", {3, 3}, {}, 110, 110, drawOrnamentButton, 0, "", {}, g, 0},
    };
}

}  // namespace assetgen
