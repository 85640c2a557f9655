/*
 * Turns a string into a white glyph texture and draws it as one quad tinted with the node's
 * colour. The constructors settle which font file to use, then render() builds the texture and
 * sets the content size. Changing the text or font size goes through render() again, while a
 * change of colour or opacity needs only the next draw(). An empty font file path marks a label
 * without a usable font, which has zero size and draws nothing.
 */
#include "widget/Label.h"

#include <mutex>
#include <set>

#include "platform/Log.h"
#include "render/RenderQueue.h"
#include "scene/Director.h"
#include "widget/FontLookup.h"
#include "widget/TextRender.h"
#include "widget/WidgetSupport.h"

namespace engine {
namespace {

// A missing font is said once per family and run, not for every label made with it.
bool firstReportOf(const std::string& family) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // insert() yields true only if the family was not yet in the set, so testing and recording are
    // one step under the lock.
    return reported.insert(family).second;
}

}  // namespace

Label::Label(std::string text, std::string fontName, float fontSize)
    : text_(std::move(text)), fontName_(std::move(fontName)), fontSize_(fontSize) {
    setAnchorPoint({0.5f, 0.5f});
    bool substituted = false;
    std::string used;
    fontFile_ = findFontFile(fontName_, &substituted, &used);
    const bool missing = fontFile_.empty();
    if ((missing || substituted) && firstReportOf(fontName_)) {
        if (missing)
            log("Label: no font found for \"%s\"", fontName_.c_str());
        else
            log("Label: font \"%s\" is not installed, using \"%s\"", fontName_.c_str(), used.c_str());
    }
    render();
}

// Members are initialised in declaration order, fontName_ before fontFile_, so the path is copied
// before it is moved from.
Label::Label(FromFile, std::string text, std::string fontFile, float fontSize)
    : text_(std::move(text)), fontName_(fontFile), fontFile_(std::move(fontFile)), fontSize_(fontSize) {
    setAnchorPoint({0.5f, 0.5f});
    render();
}

std::unique_ptr<Label> Label::createWithFontFile(const std::string& text, const std::string& fontFile, float fontSize) {
    // make_unique cannot reach the private constructor, hence the plain `new`.
    return std::unique_ptr<Label>(new Label(FromFile{}, text, fontFile, fontSize));
}

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return std::make_unique<Label>(text, fontName, fontSize);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    render();
}

void Label::render() {
    texture_.reset();
    if (fontFile_.empty()) {
        setContentSize({});
        return;
    }
    TextBitmap bitmap;
    if (!renderText(fontFile_, fontSize_, text_, bitmap)) {
        log("Label: cannot read font file \"%s\"", fontFile_.c_str());
        // Forgetting the path makes the failure final: later setString() or setFontSize() calls
        // stop at the empty check above, without another read or log line.
        fontFile_.clear();
        setContentSize({});
        return;
    }
    // White glyphs with coverage as alpha; the node's colour tints them when drawn.
    Image image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.rgba.resize(bitmap.alpha.size() * 4);
    for (size_t i = 0; i < bitmap.alpha.size(); ++i) {
        // Four bytes per pixel: pixel 2 sets bytes 8 to 10 to 255 and byte 11 to its coverage.
        image.rgba[i * 4 + 0] = image.rgba[i * 4 + 1] = image.rgba[i * 4 + 2] = 255;
        image.rgba[i * 4 + 3] = bitmap.alpha[i];
    }
    texture_ = Director::get().renderer().textures().fromImage(image, "");
    setContentSize({float(bitmap.width), float(bitmap.height)});
}

void Label::draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) {
    if (!texture_ || text_.empty()) return;
    const Size s = contentSize();
    QuadCommand cmd =
        makeQuad(toWorld, Rect(0, 0, s.width, s.height), 0, 0, 1, 1, premultipliedColor(color(), displayedOpacity));
    cmd.texture = texture_;
    cmd.globalZ = globalZOrder();
    queue.push(std::move(cmd));
}

}  // namespace engine
