/*
 * Builds a small tree of coloured boxes and labels from an AdScreen and draws it over the finished
 * game frame. The draw method turns the state into a text key, rebuilds the tree only when that
 * key changes, and then visits the tree on every call to fill the render queue for the screen
 * target. The helper functions append children to the root, so the order of the calls in draw is
 * the order of stacking. Rectangles come from AdLayout.h, which the host's hit tests use too, so a
 * button is pressed where it is seen.
 */
#include "common/AdView.h"

#include "common/AdLayout.h"
#include "platform/Log.h"
#include "render/Renderer.h"
#include "scene/Layer.h"
#include "widget/FontLookup.h"
#include "widget/Label.h"

namespace desktop {
namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr const char* kFont = "DejaVu Sans";
constexpr Color4B kBannerColour{46, 52, 64, 255};
constexpr Color4B kBannerEdgeColour{236, 239, 244, 255};
constexpr Color4B kOverlayColour{24, 28, 40, 240};
constexpr Color4B kCloseColour{191, 58, 58, 255};
constexpr Color4B kCloseWaitColour{96, 96, 104, 255};
constexpr Color4B kDimColour{0, 0, 0, 150};
constexpr Color4B kPanelColour{250, 244, 236, 255};
constexpr Color4B kPanelEdgeColour{176, 64, 112, 255};
constexpr Color4B kYesColour{176, 64, 112, 255};
constexpr Color4B kNoColour{88, 120, 96, 255};
constexpr Color4B kNoticeColour{30, 30, 36, 225};
constexpr Color4B kOfflineColour{200, 120, 20, 235};
constexpr Color4B kQuestionText{60, 40, 50, 255};
constexpr float kBannerEdge = 3, kPanelEdge = 6;
constexpr float kBannerFont = 26, kTitleFont = 72, kSubtitleFont = 40, kCountdownFont = 56, kCloseFont = 30;
constexpr float kQuestionFont = 40, kButtonFont = 40, kNoticeFont = 26, kTagFont = 20;
constexpr float kTitleRise = 80, kCountdownDrop = 90, kQuestionDrop = 90;

// The font file, looked up once per run: a substitute is reported once, not for every label.
const std::string& fontFile() {
    // Runs on the first call only. An empty result is kept as well, so a machine without fonts
    // logs one line and addText then leaves out every label while the boxes are still drawn.
    static const std::string file = [] {
        bool substituted = false;
        std::string used;
        std::string f = engine::findFontFile(kFont, &substituted, &used);
        if (f.empty())
            engine::log("desktop host: no font found for its own texts");
        else if (substituted)
            engine::log("desktop host: font \"%s\" is not installed, using \"%s\"", kFont, used.c_str());
        return f;
    }();
    return file;
}

// The parent owns the box; the returned pointer is good only while the parent keeps it. The
// rectangle is in design units with its origin at the bottom-left.
engine::LayerColor* addBox(engine::Node& parent, Color4B colour, Rect r) {
    auto* box = parent.addChild(std::make_unique<engine::LayerColor>(colour, r.size));
    box->setPosition(r.origin);
    return box;
}

// Centres the text on `centre` by anchoring the label at its middle. Returns null when there is no
// font, so a caller that goes on to change the label has to check first. The colour's alpha is not
// used.
engine::Node* addText(engine::Node& parent, const std::string& text, float size, Vec2 centre,
                      Color4B colour = {255, 255, 255, 255}) {
    if (fontFile().empty()) return nullptr;
    auto* label = parent.addChild(engine::Label::createWithFontFile(text, fontFile(), size));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(centre);
    label->setColor({colour.r, colour.g, colour.b});
    return label;
}

// A box with a frame of `edge` around it.
void addFramedBox(engine::Node& root, Color4B fill, Color4B frame, Rect r, float edge) {
    // The frame is a larger box behind the fill, not four lines, so it has to be added first. With
    // an edge of 6, the 520 by 320 dialog panel gets a box of 532 by 332 behind it.
    addBox(root, frame, {r.minX() - edge, r.minY() - edge, r.size.width + 2 * edge, r.size.height + 2 * edge});
    addBox(root, fill, r);
}

// On a design 1136 high the band is 50 high, and the light edge lies inside it, from 47 to 50.
void addBanner(engine::Node& root, const std::string& network, Size design) {
    const Rect band = bannerBand(design);
    addBox(root, kBannerColour, band);
    addBox(root, kBannerEdgeColour, {band.minX(), band.maxY() - kBannerEdge, band.size.width, kBannerEdge});
    addText(root, network + " banner ad", kBannerFont, {band.midX(), band.midY()});
}

// Needs `s.overlay` to be set, since it is dereferenced without a check; draw tests it before
// calling.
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
    // DesktopHost::screen fills in closeInSeconds only for an interstitial. A rewarded video
    // therefore shows "close" from the start, and its own countdown is the reward line above.
    const bool waiting = s.closeInSeconds > 0;
    addBox(root, waiting ? kCloseWaitColour : kCloseColour, close);
    addText(root, waiting ? std::to_string(s.closeInSeconds) : "close", kCloseFont, {close.midX(), close.midY()});
}

// The dimming box covers the whole design area, so it must come before the panel and the buttons.
void addDialog(engine::Node& root, Size design) {
    addBox(root, kDimColour, {0, 0, design.width, design.height});
    const Rect panel = dialogPanel(design);
    addFramedBox(root, kPanelColour, kPanelEdgeColour, panel, kPanelEdge);
    addText(root, "Exit the game?", kQuestionFont, {panel.midX(), panel.maxY() - kQuestionDrop}, kQuestionText);
    const Rect yes = dialogYesButton(design), no = dialogNoButton(design);
    addBox(root, kYesColour, yes);
    addText(root, "Yes", kButtonFont, {yes.midX(), yes.midY()});
    addBox(root, kNoColour, no);
    addText(root, "No", kButtonFont, {no.midX(), no.midY()});
}

void addNotice(engine::Node& root, const std::string& text, Size design) {
    const Rect band = noticeBand(design);
    addBox(root, kNoticeColour, band);
    addText(root, text, kNoticeFont, {band.midX(), band.midY()});
}

void addOfflineTag(engine::Node& root, Size design) {
    const Rect tag = offlineTag(design);
    addBox(root, kOfflineColour, tag);
    // The tag stands upright along the left edge: its words read bottom to top.
    if (auto* words = addText(root, "offline", kTagFont, {tag.midX(), tag.midY()})) words->setRotation(-90);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// engine::Node, and destroying the unique_ptr needs the complete type.
AdView::AdView() = default;
AdView::~AdView() = default;

void AdView::draw(const AdScreen& screen, engine::Renderer& renderer, Size framePixels, Size design) {
    const std::string what = describeAdScreen(screen);
    // Nothing to show, nothing drawn. The old tree and its key stay, so the same screen coming
    // back later needs no rebuild.
    if (what.empty()) return;
    // Whatever is drawn has to appear in this text, or a change of it would leave the old tree on
    // screen. The seconds left are part of it, so a countdown rebuilds the labels once a second
    // and not on every frame. The design size is part of it because the boxes are laid out from
    // it; the pixel size only goes to the target below.
    const std::string key = what + "@" + std::to_string(design.width) + "x" + std::to_string(design.height);
    if (key != shownKey_ || !root_) {
        root_ = engine::Node::create();
        if (screen.banner) addBanner(*root_, *screen.banner, design);
        if (screen.overlay) addFullScreen(*root_, screen, design);
        if (screen.dialog) addDialog(*root_, design);
        if (screen.offline) addOfflineTag(*root_, design);
        if (!screen.notice.empty()) addNotice(*root_, screen.notice, design);
        shownKey_ = key;
    }
    // The queue is refilled on every call even when the tree is unchanged; without the clear, the
    // commands of earlier frames would pile up.
    queue_.clear();
    root_->visit(queue_, engine::Affine::identity(), 255);
    auto& backend = renderer.backend();
    backend.beginTarget(0, int(framePixels.width), int(framePixels.height), design);
    renderer.drawQueue(queue_);
    backend.endTarget();
}

}  // namespace desktop
