#pragma once
// A line of text in a system font, rendered into a texture and drawn as one quad.
#include <memory>
#include <string>

#include "render/Texture.h"
#include "scene/Node.h"

namespace engine {

class Label : public Node {
public:
    Label(std::string text, std::string fontName, float fontSize);
    // A font name that is not installed falls back to the closest installed font (one log line);
    // a font that cannot be read gives an empty label (one log line).
    static std::unique_ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize);
    // A label in the font of a given font file; a file that cannot be read gives an empty label (one log line).
    static std::unique_ptr<Label> createWithFontFile(const std::string& text, const std::string& fontFile,
                                                     float fontSize);
    const char* className() const override { return "Label"; }

    // Changes the text and renders it again.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    const std::string& fontName() const { return fontName_; }
    // The font file actually used ("" when none could be found).
    const std::string& fontFile() const { return fontFile_; }
    const TexturePtr& texture() const { return texture_; }

    void draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) override;

private:
    struct FromFile {};
    Label(FromFile, std::string text, std::string fontFile, float fontSize);
    void render();

    std::string text_, fontName_, fontFile_;
    float fontSize_;
    TexturePtr texture_;
};

}  // namespace engine
