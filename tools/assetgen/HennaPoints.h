#pragma once
// The henna check points, where the painted design is judged; the skin and designs are drawn around them.
// The game's table is the one source.
#include <vector>

#include "Asset.h"
#include "activities/henna/HennaPositions.h"

namespace assetgen {

template <size_t N>
std::vector<Pt> pointList(const kit::DesignPt (&table)[N]) {
    std::vector<Pt> points;
    for (const kit::DesignPt& p : table) points.push_back(pt(p));
    return points;
}

inline const std::vector<Pt>& handPoints() {
    static const std::vector<Pt> points = pointList(henna::kHandCheckPoints);
    return points;
}

inline const std::vector<Pt>& legPoints() {
    static const std::vector<Pt> points = pointList(henna::kLegCheckPoints);
    return points;
}

}  // namespace assetgen
