/*
 * Fills in the two variant records, hand and leg, that Henna_View runs on. The header must stay
 * included: its extern declarations give these const objects external linkage.
 */
#include "activities/henna/HennaTables.h"

namespace henna {

// With threshold 60, the 61st of 65 points finishes a stage, so four may be missed.
const Variant kHand{.className = "Hand_Mehandi",
                    .shadowImage = "Hand_Shadow.png",
                    .skinImage = "Mahndi_Hand.png",
                    .lemonImage = "Lemon_Hand_Mask.png",
                    .blackPattern = "Black_Hand_Mhandi_%d.png",
                    .redPattern = "Red_Hand_Mhandi_%d.png",
                    .thumbPattern = "Hand_Mahendi_Thumb_%d.png",
                    .at = kHandAt,
                    .points = kHandCheckPoints,
                    .pointCount = kHandPoints,
                    .threshold = 60};

// Here the 41st of 44 points is enough, leaving three to spare.
const Variant kLeg{.className = "Leg_Mehandi",
                   .shadowImage = "Leg_Shadow.png",
                   .skinImage = "Mahndi_Leg.png",
                   .lemonImage = "Lemon_Leg_Mask.png",
                   .blackPattern = "Black_Leg_Mhandi_%d.png",
                   .redPattern = "Red_Leg_Mhandi_%d.png",
                   .thumbPattern = "Leg_Mahendi_Thumb_%d.png",
                   .at = kLegAt,
                   .points = kLegCheckPoints,
                   .pointCount = kLegPoints,
                   .threshold = 40};

}  // namespace henna
