#pragma once
// The texture cache: images loaded by asset file name (decoded on worker threads, trimmed to what shows,
// small ones packed onto atlas pages), and the textures made from pixels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Image.h"
#include "render/Texture.h"

namespace engine {

class AtlasPage;
class Files;
class RenderBackend;
class VisibleTiles;
struct ImageLoad;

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
    // Whether releaseUnused moves the images of sparse pages onto new ones (off while draws queued with
    // their places wait to be carried out).
    void setRepacking(bool on) { repacking_ = on; }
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
    // Where the pixels go to the reserve alone, so many decodes at most run ahead of the scene being
    // built, one for each worker and one more: each holds a whole decoded image (and its decoder's
    // scratch) until it is settled.
    static size_t decodesAhead();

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
    // Settles the oldest loads until at most `ahead` are under way or decoded and waiting.
    void settleBeyond(size_t ahead);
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
    bool trimming_ = true, packing_ = true, decodeAgain_ = false, repacking_ = true;
    std::unordered_map<std::string, TexturePtr> byFile_;  // loaded files, kept until released
    mutable std::vector<std::weak_ptr<Texture>> live_;    // every texture made here, for bytesInUse
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<ImageLoad>> loads_;  // under way, in the order asked for
    mutable std::vector<std::weak_ptr<AtlasPage>> pages_;
    uint64_t frames_ = 0;
    bool targetCopies_ = false;  // some render target holds a read-back copy
};

}  // namespace engine
