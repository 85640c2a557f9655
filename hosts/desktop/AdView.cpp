/*
 * Draws the simulated ads from a small scene tree of its own. AdView::draw makes a key from the ad
 * screen's text and the design size, rebuilds the tree only when that key changes, then visits it
 * into a queue for the renderer. The layout is in design units, and the close box comes from the
 * same function the host tests presses against.
 */
#include "desktop/AdView.h"

#include "desktop/AdLayout.h"
#include "render/Renderer.h"
#include "scene/Layer.h"
#include "widget/Label.h"

namespace desktop {
namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr const char* kFont = "Arial";
constexpr Color4B kBannerColour{46, 52, 64, 255};
constexpr Color4B kBannerEdgeColour{236, 239, 244, 255};
constexpr Color4B kOverlayColour{24, 28, 40, 240};
constexpr Color4B kCloseColour{191, 58, 58, 255};
constexpr float kBannerEdge = 3;
constexpr float kBannerFont = 26, kTitleFont = 72, kSubtitleFont = 40, kCountdownFont = 56, kCloseFont = 30;
constexpr float kTitleRise = 80, kCountdownDrop = 90;

// The parent owns the box; the returned pointer is good only as long as the parent keeps it.
engine::LayerColor* addBox(engine::Node& parent, Color4B colour, Rect r) {
    auto* box = parent.addChild(std::make_unique<engine::LayerColor>(colour, r.size));
    box->setPosition(r.origin);
    return box;
}

void addText(engine::Node& parent, const std::string& text, float size, Vec2 centre) {
    auto* label = parent.addChild(engine::Label::create(text, kFont, size));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(centre);
}

void addBanner(engine::Node& root, const std::string& network, Size design) {
    const Rect band = bannerBand(design);
    addBox(root, kBannerColour, band);
    // The edge lies inside the band: at a design height of 1136 the band is 50 high and the edge
    // fills 47 to 50.
    addBox(root, kBannerEdgeColour, {band.minX(), band.maxY() - kBannerEdge, band.size.width, kBannerEdge});
    addText(root, network + " banner ad", kBannerFont, {band.midX(), band.midY()});
}

// s.overlay must be set, since the kind is read from it unchecked.
void addFullScreen(engine::Node& root, const AdScreen& s, Size design) {
    addBox(root, kOverlayColour, {0, 0, design.width, design.height});
    const Vec2 centre{design.width / 2, design.height / 2};
    const bool rewarded = *s.overlay == FullScreenAd::Rewarded;
    addText(root, s.overlayNetwork, kTitleFont, {centre.x, centre.y + kTitleRise});
    addText(root, rewarded ? "rewarded video" : "interstitial ad", kSubtitleFont, centre);
    if (rewarded)
        addText(root, "reward in " + std::to_string(s.secondsLeft) + " s", kCountdownFont,
                {centre.x, centre.y - kCountdownDrop});
    const Rect close = closeBox(design);
    addBox(root, kCloseColour, close);
    addText(root, "close", kCloseFont, {close.midX(), close.midY()});
}

}  // namespace

AdView::AdView() = default;
AdView::~AdView() = default;

void AdView::draw(const AdScreen& screen, engine::Renderer& renderer, Size framePixels, Size design) {
    // The text holds the seconds left, so a rewarded video's tree is rebuilt as the countdown
    // steps. framePixels is left out because only the target below depends on it.
    const std::string key = describeAdScreen(screen) + "@" + std::to_string(design.width) + "x" +
                            std::to_string(design.height);
    if (!screen.banner && !screen.overlay) return;
    if (key != shownKey_ || !root_) {
        root_ = engine::Node::create();
        if (screen.banner) addBanner(*root_, *screen.banner, design);
        if (screen.overlay) addFullScreen(*root_, screen, design);
        shownKey_ = key;
    }
    // The queue outlives the call, so the last call's entries must go before the tree is visited
    // again.
    queue_.clear();
    root_->visit(queue_, engine::Affine::identity(), 255);
    auto& backend = renderer.backend();
    backend.beginTarget(0, int(framePixels.width), int(framePixels.height), design);
    renderer.drawQueue(queue_);
    backend.endTarget();
}

}  // namespace desktop
