#pragma once
// A node that owns a texture other nodes can be drawn into (reveal painting, snapshots).
#include <memory>

#include "core/Color.h"
#include "render/RenderQueue.h"
#include "render/Texture.h"
#include "render/VisibleTiles.h"
#include "scene/Node.h"

namespace engine {

class Sprite;

// Shown centred on its position (anchor 0.5, 0.5) through a child sprite; one texture pixel is one design
// unit, and texture pixel (0, 0) receives design point (0, 0) of whatever is drawn into it.
class RenderTexture : public Node {
public:
    RenderTexture(int widthPx, int heightPx);
    ~RenderTexture() override;
    // A render texture of the given pixel size, cleared to transparent.
    static std::unique_ptr<RenderTexture> create(int widthPx, int heightPx);
    const char* className() const override { return "RenderTexture"; }

    // Fills the whole texture with one colour, at once.
    void clear(Color4F color);
    // Starts collecting draws; pairs with end().
    void begin();
    // Visits `node` with the transform and opacity it has on screen into this texture's queue.
    void draw(Node& node);
    using Node::draw;
    // Renders what was drawn since begin() into the texture at once, batched.
    void end();

    // The texture's pixels, RGBA bottom row first; false on a backend without pixels.
    bool readPixels(std::vector<uint8_t>& out);

    // The sprite that shows the texture (a child of this node).
    Sprite* sprite() const { return sprite_; }
    const TexturePtr& texture() const { return texture_; }
    int widthPx() const { return width_; }
    int heightPx() const { return height_; }
    bool isDrawing() const { return drawing_; }

private:
    void setDrawn(TexelRect drawn);

    int width_, height_;
    TexturePtr texture_;
    Sprite* sprite_ = nullptr;
    RenderQueue queue_;
    bool drawing_ = false;
    TexelRect drawn_;  // the pixels anything was drawn over since the last clear
};

}  // namespace engine
