/*
 * Condenses a run into one PNG of small labelled frames, one for each change of scene or step.
 * changed() compares the running scene's class and its step value with those it last saw and, when
 * they differ, builds a label; add() shrinks a screen and stores it with that label; write() lays
 * the stored frames out in a grid. The label's number is taken from the frames already stored, so
 * add() has to follow each true answer before changed() is asked again.
 */
#include "sim/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "render/PngWriter.h"
#include "scene/Director.h"
#include "sim/SimSession.h"
#include "widget/FontLookup.h"
#include "widget/TextRender.h"

namespace sim {
namespace {

// In order of preference: a scene with a step counter is followed by it, a dress-up scene by its category,
// the henna by the tool in hand, the garland by its finish and the level screen by its rate prompt.
const char* const kStepMembers[] = {"spa_Step", "current_Category", "active_Tool", "finished", "rate_Popup_Open"};

constexpr int kLabelHeight = 40;  // three lines of text under each frame
constexpr int kGap = 4;
constexpr float kFontPixels = 10;

// The last case must be a string, since std::get throws on any other type. Doubles come out with
// six decimals, 0.5 as "0.500000".
std::string valueText(const engine::StateValue& v) {
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return std::get<std::string>(v);
}

}  // namespace

// The outer loop runs over the preferences, so the order of the state list does not matter: a
// state listing finished before current_Category still yields current_Category. An empty result
// means the scene has no step to follow.
std::string stepMember(const engine::StateList& state) {
    for (const char* name : kStepMembers)
        for (const auto& [key, value] : state)
            if (key == name) return key;
    return "";
}

// The division rounds down, so when the divisor does not divide the frame size evenly, the
// leftover pixels at the right and bottom edges are left out of the thumbnail.
ContactSheet::ContactSheet(int divisor, int columns)
    : divisor_(divisor), columns_(columns), thumbWidth_(kFrameWidth / divisor), thumbHeight_(kFrameHeight / divisor) {}

bool ContactSheet::changed(double seconds, std::string& label) {
    const engine::Scene* scene = engine::Director::get().runningScene();
    const engine::Node* layer = scene ? scene->mainLayer() : nullptr;
    const std::string cls = layer ? layer->className() : scene ? scene->className() : "";
    std::string step;
    if (const auto* game = dynamic_cast<const engine::GameLayer*>(layer)) {
        engine::StateList state;
        game->describeState(state);
        const std::string member = stepMember(state);
        for (const auto& [key, value] : state)
            if (key == member) step = key + " " + valueText(value);
    }
    // looked_ makes the first call count as a change even when there is no scene and both strings
    // are empty.
    if (looked_ && cls == lastScene_ && step == lastStep_) return false;
    looked_ = true;
    lastScene_ = cls;
    lastStep_ = step;
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", seconds);
    label = std::to_string(frames_.size() + 1) + "  " + cls + "\n" + time + (step.empty() ? "" : "\n" + step);
    return true;
}

void ContactSheet::add(const std::vector<uint8_t>& screen, const std::string& label) {
    Frame f{std::vector<uint8_t>(size_t(thumbWidth_) * size_t(thumbHeight_) * 4), label};
    // A box filter over divisor x divisor screen pixels; the screen comes bottom row first.
    for (int y = 0; y < thumbHeight_; ++y)
        for (int x = 0; x < thumbWidth_; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < divisor_; ++dy)
                    for (int dx = 0; dx < divisor_; ++dx) {
                        // Flips the rows so that thumbnails are stored top row first: y 0 and dy 0
                        // read row kFrameHeight - 1, the top of the picture.
                        const int sy = kFrameHeight - 1 - (y * divisor_ + dy), sx = x * divisor_ + dx;
                        sum += screen[(size_t(sy) * kFrameWidth + size_t(sx)) * 4 + size_t(c)];
                    }
                f.rgba[(size_t(y) * size_t(thumbWidth_) + size_t(x)) * 4 + size_t(c)] =
                    uint8_t(sum / unsigned(divisor_ * divisor_));
            }
    frames_.push_back(std::move(f));
}

bool ContactSheet::write(const std::string& file, std::string& why) const {
    if (frames_.empty()) {
        why = "the run showed no frame";
        return false;
    }
    // With fewer frames than columns the sheet shrinks to fit them. Rows round up: 7 frames in 3
    // columns give (7 + 2) / 3 = 3 rows.
    const int columns = std::min<int>(columns_, int(frames_.size()));
    const int rows = (int(frames_.size()) + columns - 1) / columns;
    const int cellW = thumbWidth_ + kGap, cellH = thumbHeight_ + kLabelHeight + kGap;
    // Each cell carries a gap after it; the extra one is the margin before the first column and
    // row.
    const int width = columns * cellW + kGap, height = rows * cellH + kGap;
    std::vector<uint8_t> sheet(size_t(width) * size_t(height) * 4, 255);  // white, top row first
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &sheet[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    const std::string font = engine::findFontFile("DejaVu Sans");
    for (size_t i = 0; i < frames_.size(); ++i) {
        // Frames fill the grid row by row: with 3 columns, index 4 lands in column 1 of row 1.
        const int left = kGap + int(i) % columns * cellW, top = kGap + int(i) / columns * cellH;
        const Frame& f = frames_[i];
        for (int y = 0; y < thumbHeight_; ++y)
            for (int x = 0; x < thumbWidth_; ++x) {
                const uint8_t* p = &f.rgba[(size_t(y) * size_t(thumbWidth_) + size_t(x)) * 4];
                put(left + x, top + y, p[0], p[1], p[2]);
            }
        engine::TextBitmap text;
        // Without a usable font the frame stays on the sheet, just unlabelled.
        if (font.empty() || !engine::renderText(font, kFontPixels, f.label, text)) continue;
        // Text is cut to the thumbnail's width and the label's height, so a long class name cannot
        // run into the next cell.
        for (int y = 0; y < std::min(text.height, kLabelHeight); ++y)
            for (int x = 0; x < std::min(text.width, thumbWidth_); ++x) {
                // Coverage is inverted into grey on the white sheet: 255 becomes black, and 0 is
                // skipped as already white.
                const uint8_t ink = text.alpha[size_t(y) * size_t(text.width) + size_t(x)];
                if (ink)
                    put(left + x, top + thumbHeight_ + 2 + y, uint8_t(255 - ink), uint8_t(255 - ink),
                        uint8_t(255 - ink));
            }
    }
    // The PNG writer takes rows bottom first, as GL reads them.
    std::vector<uint8_t> flipped(sheet.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) std::copy_n(&sheet[size_t(y) * row], row, &flipped[size_t(height - 1 - y) * row]);
    return engine::writePng(file, width, height, flipped, &why);
}

}  // namespace sim
