#pragma once
// A GPU texture (premultiplied RGBA) and the cache that loads images by asset file name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "render/RenderTypes.h"

namespace engine {

class AtlasPage;
class DecodedImage;
class Files;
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
    PixelBuffer kept_;     // what it is made again from when it has no file: its pixels, or a target's read back
    bool target_ = false;  // a render target (drawn into; its pixels exist only on the GPU)
    bool dropped_ = false;             // let go for memory
    mutable uint64_t lastDrawn_ = 0;   // the cache's frame count when last drawn
    friend class TextureCache;
    std::shared_ptr<const VisibleTiles> tiles_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Decoded image pixels, straight (not premultiplied) RGBA.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes PNG or JPEG bytes; false (and an empty image) when they do not decode.
bool decodeImage(const std::vector<uint8_t>& bytes, Image& out);
// Why the last decodeImage on this thread failed, for the log line.
const char* lastDecodeFailure();
void premultiply(Image& image);
// Premultiplies `pixels` RGBA pixels in place, rounding to nearest (exactly (c × a + 127) / 255).
void premultiplyPixels(uint8_t* rgba, size_t pixels);
// The smallest rectangle holding every pixel whose alpha is not 0, grown by one transparent pixel where
// the image has one, so that smooth sampling at its edges still blends towards transparent as the whole
// image would. A wholly transparent image keeps one transparent pixel.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelRect opaqueBounds(const uint8_t* rgba, int width, int height);

class TextureCache {
public:
    explicit TextureCache(RenderBackend* backend) : backend_(backend) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    // Where get() finds image files (the director's asset lookup); without one every get() is empty.
    void setFiles(Files* files) { files_ = files; }
    // Loads an asset by file name (looked up under the asset root). An image that cannot be loaded
    // gives an empty texture and one log line naming the file (an error under strict assets): 0 × 0,
    // or for a PNG whose header reads but whose pixels do not, of the header's size.
    TexturePtr get(const std::string& file);
    TexturePtr fromImage(const Image& straightRgba, const std::string& name);
    // A texture of premultiplied pixels (null pixels: uninitialised, for render targets), counted in bytesInUse.
    TexturePtr create(int width, int height, const uint8_t* premultipliedRgba, const std::string& name);
    // Texture memory in use by textures still alive.
    size_t bytesInUse();
    // Lets go of the loaded files nothing else holds (the director calls it once a replaced scene is gone,
    // so what the new scene shows stays, held by its sprites) and of the decoder's scratch memory.
    void releaseUnused();
    void clear();
    // Whether files are loaded without their transparent margin and drawn only where their tiles show
    // (on unless turned off, to compare shots).
    void setTrimming(bool on) { trimming_ = on; }
    bool trimming() const { return trimming_; }
    // Whether small images are packed into atlas pages (on unless turned off, to compare shots). Images
    // wait for packing until packPending(): called when a quad of one is first mapped (drawn), so that
    // the images a scene loads while it is built share pages with each other.
    void setPacking(bool on) { packing_ = on; }
    bool packing() const { return packing_; }
    void packPending();
    // Whether a loaded file's pixels wait for their first draw only in the image reserve, read and
    // decoded again should it have let go of them (off unless turned on: for a driver that draws only
    // when asked, where most images are never drawn).
    void setDecodeAgainOnDraw(bool on) { decodeAgain_ = on; }
    // Waits for every load under way (the director calls it at the end of each frame, so that what a
    // frame loaded is drawn and any bad file reported in that frame).
    void finishLoads();
    // Atlas pages still held by some texture.
    size_t pageCount();

    // --- a GL context lost, and memory given back -------------------------------------------------
    // Every texture and page whose GPU copy is gone (its context lost, or let go by trim) is made again
    // when it is next drawn: from the decoded-image reserve or its file, a page from the images on it,
    // a generated texture from the pixels kept with it, a render target from what keepTargets read back.
    // Reads back every render target's pixels (the game goes to the background, where its context may be
    // lost); returns the bytes kept. The copies go at the next forgetTargetCopies on the same context.
    size_t keepTargets();
    void forgetTargetCopies();
    // Lets go of what can be made again: what releaseUnused lets go, the decoded-image reserve, and with
    // `offScreen` the GPU copies of every texture and page not drawn in the last frame (render targets
    // stay: what is painted on them exists nowhere else).
    void trim(bool offScreen);
    // The renderer starts a frame (what is drawn in it counts as on screen).
    void startFrame() { ++frames_; }

    // Images with a stored side above this keep a texture of their own; pages are at most kPageSide wide
    // and high, and only as large as what they hold.
    static constexpr int kPackedSide = 512;
    static constexpr int kPageSide = 2048;

private:
    friend class Texture;  // settles its own load
    void track(const TexturePtr& texture);
    // The file's bytes, or none (reported) when it is missing or unreadable.
    std::optional<std::vector<uint8_t>> readImage(const std::string& file);
    // Makes `texture` stand for stored pixels, waiting for a page when packable, else for its first
    // draw to upload them; with its tile map when trimming.
    void fill(const TexturePtr& texture, const TrimRect& trim, int storedWidth, int storedHeight, PixelBuffer pixels,
              std::shared_ptr<const VisibleTiles> tiles);
    // Waits for the texture's load and makes it stand for what it gave (reporting a bad file).
    void settle(Texture& texture);
    bool packable(const PixelRect& keep, int width, int height) const;
    // Pages with more than a quarter of their area no longer held: their held images load again to be
    // packed with the next images, so that a page of a replaced scene does not stay for a few of them.
    void repackSparsePages();
    // Makes a lost texture's GPU copy again (or its page's).
    void revive(Texture& texture);
    void revivePage(AtlasPage& page);
    // A file texture's stored pixels again: kept in the reserve, or its file loaded as it was.
    PixelBuffer sourcePixels(const Texture& texture);

    struct Pending {
        std::weak_ptr<Texture> texture;
        PixelBuffer pixels;  // its stored pixels (null: found again, in the reserve or its file)
    };

    RenderBackend* backend_;
    Files* files_ = nullptr;
    bool trimming_ = true, packing_ = true, decodeAgain_ = false;
    std::unordered_map<std::string, TexturePtr> byFile_;  // loaded files, kept until released
    mutable std::vector<std::weak_ptr<Texture>> live_;  // every texture made here, for bytesInUse
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<ImageLoad>> loads_;  // under way, in the order asked for
    mutable std::vector<std::weak_ptr<AtlasPage>> pages_;
    uint64_t frames_ = 0;
    bool targetCopies_ = false;  // some render target holds a read-back copy
};

}  // namespace engine
