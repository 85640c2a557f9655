#pragma once
// A node that shows an image; its content size is the image's size.
#include <memory>
#include <string>

#include "render/RenderTypes.h"
#include "render/Texture.h"
#include "scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    Sprite();
    // Loads the image through the director's texture cache; a missing image gives a 0 × 0 sprite.
    static std::unique_ptr<Sprite> create(const std::string& imageFile);
    static std::unique_ptr<Sprite> createWithTexture(TexturePtr texture);
    const char* className() const override { return "Sprite"; }

    // Shows another image; the content size follows it.
    void setTexture(const std::string& imageFile);
    // The texture setTexture(imageFile) shows, loaded now.
    static TexturePtr imageTexture(const std::string& imageFile);
    void setTexture(TexturePtr texture);
    const TexturePtr& texture() const { return texture_; }
    // The file the sprite shows ("" when made from a generated texture).
    const std::string& imageFile() const { return imageFile_; }

    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(RenderQueue& queue, const Affine& toWorld, uint8_t displayedOpacity) override;

protected:
    // The program state used for this sprite's quads (the hue sprite overrides it).
    virtual ProgramState programState(uint8_t displayedOpacity) const;

private:
    TexturePtr texture_;
    std::string imageFile_;
    BlendFunc blend_ = blend::premultiplied;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
