// The hint hand's fingertip lands on what each hint shows: the hand is placed and turned as the scenes
// place and turn it, and its fingertip is found in the picture itself (the narrow end of its outline).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AssetSet.h"
#include "activities/face_spa/SpaTables.h"
#include "activities/leg_spa/LegPositions.h"
#include "activities/leg_spa/LegTables.h"
#include "scene/Node.h"

using namespace assettest;

namespace {

struct Px {
    double x, y;
};

// The end of the opaque outline (top, bottom, left or right) whose outermost band is the narrowest: a
// finger, not the cuff or the palm. Pixel centres, y down.
Px fingertip(const engine::Image& image) {
    auto opaque = [&](int x, int y) { return image.rgba[(size_t(y) * image.width + x) * 4 + 3] > 16; };
    constexpr int kBand = 10;
    Px best{};
    int bestWidth = 1 << 30;
    // Side s walks lines from one edge inwards; along a line it reads `across` pixels.
    for (int s = 0; s < 4; ++s) {
        const bool rows = s < 2;
        const int lines = rows ? image.height : image.width, across = rows ? image.width : image.height;
        auto at = [&](int line, int i) {
            const int l = (s % 2 == 0) ? line : lines - 1 - line;
            return rows ? opaque(i, l) : opaque(l, i);
        };
        int first = -1;
        for (int line = 0; line < lines && first < 0; ++line)
            for (int i = 0; i < across; ++i)
                if (at(line, i)) first = line;
        if (first < 0) return {};
        int lo = across, hi = -1, tipLo = across, tipHi = -1;
        for (int line = first; line < std::min(lines, first + kBand); ++line)
            for (int i = 0; i < across; ++i)
                if (at(line, i)) {
                    lo = std::min(lo, i), hi = std::max(hi, i);
                    if (line == first) tipLo = std::min(tipLo, i), tipHi = std::max(tipHi, i);
                }
        if (hi - lo < bestWidth) {
            bestWidth = hi - lo;
            const double mid = (tipLo + tipHi) / 2.0 + 0.5, edge = (s % 2 == 0) ? first + 0.5 : lines - first - 0.5;
            best = rows ? Px{mid, edge} : Px{edge, mid};
        }
    }
    return best;
}

struct Use {
    std::string what;
    kit::DesignPt hand;
    float rotation;
    engine::Rect target;  // design points
};

engine::Rect boxOf(const std::string& file, kit::DesignPt at) {
    const auto m = loadManifest();
    const double w = m.at(file).width, h = m.at(file).height;
    return engine::Rect(float(at.x - w / 2), float(at.y - h / 2), float(w), float(h));
}

engine::Rect toolBox(const char* pattern, int k, engine::Vec2 rest) {
    return boxOf(pattern + std::to_string(k) + ".png", {rest.x, rest.y});
}

template <typename Path>
Use startOf(std::string what, const Path& path, engine::Rect target) {
    return {std::move(what), {path.start.x, path.start.y}, path.rotation, target};
}

std::vector<Use> uses() {
    std::vector<Use> out;
    // Face spa: above the step's tool in the panel, and the shower tap.
    for (const auto& [mode, tool] : {std::pair{spa::kHintTap, 1},
                                     {spa::kHintRub, 2},
                                     {spa::kHintRub, 3},
                                     {spa::kHintRub, 12},
                                     {spa::kHintBrow, 8},
                                     {spa::kHintShadow, 9}})
        out.push_back(startOf("face spa hint " + std::to_string(mode) + " at tool " + std::to_string(tool),
                              spa::hintPath(mode), toolBox("Spa_Penal_tiem_", tool, spa::toolRow(tool)->rest)));
    out.push_back(startOf("face spa shower", spa::hintPath(spa::kHintShower), spa::kShowerTapArea));
    // Leg spa: the panel tools, the shower tap, each strip and each cream patch.
    for (const auto& [mode, tool] : {std::pair{leg::kHintRub, 1},
                                     {leg::kHintRub, 2},
                                     {leg::kHintPluck, 3},
                                     {leg::kHintRub, 4},
                                     {leg::kHintTool, 5},
                                     {leg::kHintTool, 6}})
        out.push_back(startOf("leg spa hint " + std::to_string(mode) + " at tool " + std::to_string(tool),
                              leg::hintPath(mode), toolBox("Leg_Penal_tiem_", tool, leg::toolRow(tool)->rest)));
    out.push_back(startOf("leg spa shower", leg::hintPath(leg::kHintShower), leg::kShowerTapArea));
    for (int i = 0; i < leg::kPatches; ++i) {
        const kit::DesignPt strip = leg::kWaxStripAt[i];
        out.push_back({"leg spa strip " + std::to_string(i + 1),
                       {strip.x + leg::kStripHintOffset.x, strip.y + leg::kStripHintOffset.y},
                       leg::hintPath(leg::kHintStrip).rotation,
                       boxOf("Wax_Belt_Use_" + std::to_string(i + 1) + ".png", strip)});
    }
    out.push_back(
        startOf("leg spa cream 1", leg::hintPath(leg::kHintCreamOne), boxOf("Tube_Care_1.png", leg::kCreamAt[0])));
    out.push_back(
        startOf("leg spa cream 2", leg::hintPath(leg::kHintCreamTwo), boxOf("Tube_Care_2.png", leg::kCreamAt[1])));
    return out;
}

}  // namespace

TEST(PointingHand, FingertipIsOnWhatEveryHintShows) {
    const engine::Image hand = loadImage("Hand_Indigator.png");
    ASSERT_GT(hand.width, 0);
    const Px tip = fingertip(hand);
    for (const Use& use : uses()) {
        // The hand as the scene holds it: centred on its point, turned clockwise by its rotation.
        engine::Node node;
        node.setContentSize({float(hand.width), float(hand.height)});
        node.setAnchorPoint({0.5f, 0.5f});
        node.setPosition({use.hand.x, use.hand.y});
        node.setRotation(use.rotation);
        const engine::Vec2 at = node.convertToWorldSpace({float(tip.x), float(hand.height - tip.y)});
        EXPECT_TRUE(at.x >= use.target.minX() && at.x <= use.target.maxX() && at.y >= use.target.minY() &&
                    at.y <= use.target.maxY())
            << use.what << ": fingertip at (" << at.x << ", " << at.y << "), target " << use.target.minX() << ".."
            << use.target.maxX() << " x " << use.target.minY() << ".." << use.target.maxY();
    }
}
