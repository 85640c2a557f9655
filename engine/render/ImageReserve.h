#pragma once
// Decoded images kept in CPU memory after the texture cache has let go of them, so that a scene entered
// again (the level screen, between every two activities) uploads its images without reading or decoding
// them. Each is kept as it is uploaded: trimmed and premultiplied.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Texture.h"

namespace engine {

class Files;

class ImageReserve {
public:
    // 24 MB of CPU memory: the level screen's images (14 MB trimmed), the hub every activity returns to,
    // with room for the title's, the loading overlay's and the small images scenes share. What else comes
    // back in a whole game is an activity's animation frames (the shower's 27 are 44 MB), not worth a
    // phone's memory for one more visit.
    static constexpr size_t kDefaultBudget = size_t(24) << 20;

    explicit ImageReserve(size_t budget = kDefaultBudget) : budget_(budget) {}

    // A texture of the kept pixels of the asset `name` read through `files`, loaded trimmed or not, or
    // null when none are kept or the file no longer holds the bytes they were decoded from (it is read
    // again, by the same rules, to tell: reading costs little beside decoding).
    // `make` turns the kept pixels (where they lie in the image, their size, rows packed) and the tile map
    // found when they were loaded into the texture.
    using MakeTexture = std::function<TexturePtr(const TrimRect& trim, int storedWidth, int storedHeight,
                                                 PixelBuffer premultiplied, std::shared_ptr<const VisibleTiles> tiles)>;
    TexturePtr texture(const Files& files, const std::string& name, bool trimmed, const MakeTexture& make);
    // Keeps what `texture` was made from (`premultiplied`: its stored pixels, rows packed, shared with
    // it), the file's bytes having the given fileFingerprint.
    void keep(const Files& files, const std::string& name, bool trimmed, const TexturePtr& texture,
              PixelBuffer premultiplied, uint64_t fingerprint);
    // The kept pixels of `name` if they are what a texture of `trim` and stored size holds (its GPU copy
    // made again), or null.
    PixelBuffer pixelsOf(const Files& files, const std::string& name, bool trimmed, const TrimRect& trim,
                         int storedWidth, int storedHeight) const;
    // After the texture cache has let go of what a replaced scene showed: what was just released counts
    // as recently used.
    void noteReleased();
    // Lets go of everything (also what a host calls when the system is short of memory).
    void clear();

    // Bytes of pixels kept.
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }
    size_t count() const { return byKey_.size(); }
    // Textures made from kept pixels so far (each a decode saved).
    size_t hits() const { return hits_; }

private:
    struct Entry {
        std::string key;
        TrimRect trim;
        int width = 0, height = 0;
        PixelBuffer pixels;
        std::shared_ptr<const VisibleTiles> tiles;  // the texture's when it was kept
        uint64_t fingerprint = 0;                   // of the file's bytes as they were decoded
        std::weak_ptr<Texture> live;                // the texture made of it, while the cache holds one
        bool wasLive = false;
        unsigned uses = 0;   // loads and reuses
        uint64_t stamp = 0;  // when last loaded, reused or released
    };
    using Entries = std::list<Entry>;

    // Which of two entries to drop first: the one loaded fewer times, then the one unused for longer.
    static bool worthLess(const Entry& a, const Entry& b);
    Entries::iterator leastWorth();
    void drop(Entries::iterator entry);

    size_t budget_;
    size_t bytes_ = 0, hits_ = 0;
    uint64_t clock_ = 0;
    Entries entries_;
    std::unordered_map<std::string, Entries::iterator> byKey_;
    // How often each file was loaded or reused this session, kept when its pixels are dropped.
    std::unordered_map<std::string, unsigned> usesOf_;
};

// Tells one file's bytes from another's (with their size).
uint64_t fileFingerprint(const std::vector<uint8_t>& bytes);

// The one reserve the texture caches share.
ImageReserve& imageReserve();

}  // namespace engine
