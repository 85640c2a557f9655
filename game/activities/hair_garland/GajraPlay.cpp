// The garland's player: each ornament's button once; the panel then leads out.
#include "activities/hair_garland/Gajra_View.h"
#include "scene/Sprite.h"

kit::Gesture Gajra_View::activityPlay() const {
    for (int k = 1; k <= kOrnaments; ++k)
        if (!changed[size_t(k - 1)]) return kit::tapAt(kit::centreOf(*buttons[k]));
    return kit::waitFor(0.5);
}
