#pragma once
// A GPU texture (premultiplied RGBA), whole or a trimmed part of its image, on its own or on an atlas page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "render/RenderTypes.h"

namespace engine {

class AtlasPage;
class RenderBackend;
class TextureCache;
class VisibleTiles;
struct ImageLoad;

// Premultiplied pixels shared between the texture waiting to upload them, the atlas page waiting to
// hold them and the reserve keeping them, so that none of them copies.
using PixelBuffer = std::shared_ptr<const std::vector<uint8_t>>;

// Where a texture's stored pixels sit in the whole image it stands for (rows top first). Images are
// loaded without their fully transparent margin, so most textures store only a part of their image.
struct TrimRect {
    int x = 0, y = 0;                     // top-left of the stored pixels in the image
    int imageWidth = 0, imageHeight = 0;  // the whole image
};

// A quad over a node-space rectangle showing the image from (uLeft, vBottom) at its bottom-left corner to
// (uRight, vTop) at its top-right, in the whole image's coordinates (0 to 1, v = 0 at the top row).
struct ImageQuad {
    Rect rect;
    float uLeft = 0, vBottom = 1, uRight = 1, vTop = 0;
};

class Texture {
public:
    // A texture of the whole image.
    Texture(RenderBackend* backend, int width, int height, const uint8_t* premultipliedRgba, std::string file);
    // A texture of the part `trim` of an image (`premultipliedRgba` holds only that part).
    Texture(RenderBackend* backend, int storedWidth, int storedHeight, const uint8_t* premultipliedRgba,
            std::string file, TrimRect trim);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The whole image's size: what a sprite of it measures.
    int width() const { return trim_.imageWidth; }
    int height() const { return trim_.imageHeight; }
    // The pixels stored: a part of the image at trimRect().
    int storedWidth() const { return settled().pixelWidth_; }
    int storedHeight() const { return settled().pixelHeight_; }
    // The size of the GPU texture handle() names, which quads' texture coordinates are relative to: the
    // stored pixels, or the atlas page they sit on.
    int pixelWidth() const;
    int pixelHeight() const;
    const TrimRect& trimRect() const { return settled().trim_; }
    bool isTrimmed() const {
        const Texture& t = settled();
        return t.pixelWidth_ != t.trim_.imageWidth || t.pixelHeight_ != t.trim_.imageHeight;
    }
    // Bytes of texture memory its stored pixels take (stored width × height × 4; on a page, its share).
    size_t bytes() const { return size_t(storedWidth()) * size_t(storedHeight()) * 4; }
    // The atlas page it sits on (null: a texture of its own).
    const std::shared_ptr<AtlasPage>& page() const { return settled().page_; }
    // Where its stored pixels start on the page.
    int pageX() const { return settled().pageX_; }
    int pageY() const { return settled().pageY_; }
    // Makes it stand for its stored pixels at (x, y) of `page` (the cache packs images after loading them).
    void placeOnPage(std::shared_ptr<AtlasPage> page, int x, int y);
    // Asset file it was loaded from ("" for generated textures).
    const std::string& file() const { return file_; }
    // Backend handle (0 when the backend has none, e.g. a 0 × 0 texture). Asking for it is drawing with
    // it: pixels waiting to go up, or for a page, go now.
    uint32_t handle() const;
    // Whether it has a handle, or will have one at its first draw, without asking for it (which would
    // start a backend that waits to).
    bool hasHandle() const;
    // Whether its pixels are still being decoded (the cache loads files on worker threads; whatever needs
    // the pixels, a draw or any of the accessors above but the size and file, waits for them).
    bool loading() const { return loading_ != nullptr; }
    // Whether it takes texture memory now: its pixels are on the GPU or on their way there (not lost with
    // a context or let go for memory, to come back at its next draw).
    bool onGpu() const;

    // Turns a quad in the whole image's coordinates into one in the stored pixels' coordinates. Under a
    // blend that leaves the destination alone where texels are transparent, the quad shrinks to the stored
    // pixels (nothing else of it could show), along each axis whose two crossing image edges show nothing;
    // otherwise it keeps its extent and reaches past them, where clamped sampling repeats their transparent
    // edge. A texture on a page always shrinks so (past the stored pixels lie other images), and its
    // coordinates come out in the page's. False when no part of it shows.
    bool mapQuad(ImageQuad& quad, BlendFunc blend) const;
    // Like mapQuad, appending the quads to `out`; where the texture knows its visible tiles, the blend
    // leaves the destination alone under transparent texels and the quad is drawn unturned
    // (`axisAligned`), one quad per rectangle of visible tiles (exactly the pixels of the whole quad).
    void mapQuads(const ImageQuad& quad, BlendFunc blend, bool axisAligned, std::vector<ImageQuad>& out) const;
    // Whether drawing `quad` (as mapQuads gives it) covers all of `box`, in the quad's coordinates, with
    // opaque texels, so that nothing drawn there before shows.
    bool opaqueOver(const ImageQuad& quad, const Rect& box) const;
    // Which tiles of the stored pixels show anything (null: not known, all of them may).
    void setVisibleTiles(std::shared_ptr<const VisibleTiles> tiles) { tiles_ = std::move(tiles); }
    const std::shared_ptr<const VisibleTiles>& visibleTiles() const { return settled().tiles_; }

private:
    // Itself, once any load under way has finished.
    const Texture& settled() const {
        if (loading_) settleLoad();
        return *this;
    }
    void settleLoad() const;
    // Takes `premultipliedRgba` as its stored pixels, uploading them when it has a backend.
    void store(RenderBackend* backend, int storedWidth, int storedHeight, const uint8_t* premultipliedRgba,
               TrimRect trim);
    // Takes `pixels` as its stored pixels, uploaded when the handle is first asked for (a draw): the
    // driver playing without a screen never uploads what it never shows.
    void storeForUpload(RenderBackend* backend, int storedWidth, int storedHeight, PixelBuffer pixels, TrimRect trim);
    void upload() const;

    // Stored coordinates into the page's (nothing to do for a texture of its own).
    bool toPage(ImageQuad& quad) const;

    // Whether its GPU copy must be made again before it is drawn.
    bool lost() const;

    RenderBackend* backend_;
    std::weak_ptr<const void> backendAlive_;
    mutable std::weak_ptr<const void> contextAlive_;  // of the context its handle was made on
    int pixelWidth_, pixelHeight_;
    TrimRect trim_;
    std::string file_;
    mutable uint32_t handle_ = 0;
    mutable PixelBuffer unuploaded_;
    std::shared_ptr<AtlasPage> page_;
    int pageX_ = 0, pageY_ = 0;
    TextureCache* packer_ = nullptr;  // the cache it waits in, for its pixels or for a page
    // Not packed, its pixels wait for its first draw in the image reserve or its file (the cache finds
    // them again).
    mutable bool awaitsPixels_ = false;
    std::shared_ptr<ImageLoad> loading_;  // its file's decode, under way for the cache
    TextureCache* cache_ = nullptr;       // the cache that made it, which makes it again when lost
    PixelBuffer kept_;      // what it is made again from when it has no file: its pixels, or a target's read back
    bool target_ = false;   // a render target (drawn into; its pixels exist only on the GPU)
    bool dropped_ = false;  // let go for memory
    mutable uint64_t lastDrawn_ = 0;  // the cache's frame count when last drawn
    friend class TextureCache;
    std::shared_ptr<const VisibleTiles> tiles_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
