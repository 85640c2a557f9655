/*
 * Holds decoded pixels under a byte budget, in a list of entries found through a map from key to
 * list position. Keeping an image first drops entries worth less than it until it fits; asking for
 * a texture reads the file again, compares fingerprints and hands the kept pixels to the caller's
 * maker. Both raise the key's use count, which outlives the entry and decides, before age, what is
 * dropped first.
 */
#include "render/ImageReserve.h"

#include <functional>
#include <string_view>

#include "platform/Files.h"
#include "render/ImageDecode.h"

namespace engine {
namespace {

// Newlines part the fields, and the last digit lets one file be kept both trimmed and whole, as
// two entries.
std::string keyOf(const Files& files, const std::string& name, bool trimmed) {
    return files.assetRoot() + '\n' + name + (trimmed ? "\n1" : "\n0");
}

}  // namespace

TexturePtr ImageReserve::texture(const Files& files, const std::string& name, bool trimmed, const MakeTexture& make) {
    if (name.empty()) return nullptr;
    const auto found = byKey_.find(keyOf(files, name, trimmed));
    if (found == byKey_.end()) return nullptr;
    Entry& e = *found->second;
    const auto bytes = files.read(name, kMaxImageFileBytes);
    if (!bytes || fileFingerprint(*bytes) != e.fingerprint) {
        // The use count stays, so the changed file, once kept again, still ranks by its earlier
        // loads.
        drop(found->second);
        return nullptr;
    }
    TexturePtr made = make(e.trim, e.width, e.height, e.pixels, e.tiles);
    e.live = made, e.wasLive = true;
    e.uses = ++usesOf_[e.key], e.stamp = ++clock_;
    ++hits_;
    return made;
}

// Neither reads the file nor counts as a use, so ranks are unchanged; the match rests on the trim
// rectangle and stored size alone.
PixelBuffer ImageReserve::pixelsOf(const Files& files, const std::string& name, bool trimmed, const TrimRect& trim,
                                   int storedWidth, int storedHeight) const {
    const auto found = byKey_.find(keyOf(files, name, trimmed));
    if (found == byKey_.end()) return nullptr;
    const Entry& e = *found->second;
    const bool same = e.trim.x == trim.x && e.trim.y == trim.y && e.trim.imageWidth == trim.imageWidth &&
                      e.trim.imageHeight == trim.imageHeight && e.width == storedWidth && e.height == storedHeight;
    return same ? e.pixels : nullptr;
}

void ImageReserve::keep(const Files& files, const std::string& name, bool trimmed, const TexturePtr& texture,
                        PixelBuffer premultiplied, uint64_t fingerprint) {
    const size_t size = texture->bytes();
    // The buffer must be exactly as long as the texture's byte count, because drop() later
    // subtracts the buffer's size from what is added here.
    if (name.empty() || size == 0 || size > budget_ || !premultiplied || premultiplied->size() != size) return;
    Entry e;
    e.fingerprint = fingerprint;
    e.key = keyOf(files, name, trimmed);
    if (const auto old = byKey_.find(e.key); old != byKey_.end()) drop(old->second);
    e.uses = ++usesOf_[e.key];
    e.stamp = ++clock_;
    // Room is made only by dropping what is worth less than the newcomer: a file loaded again and again
    // (the level screen's) is not pushed out by one scene's many images shown once.
    while (bytes_ + size > budget_) {
        const auto victim = leastWorth();
        if (victim == entries_.end() || !worthLess(*victim, e)) return;
        drop(victim);
    }
    e.trim = texture->trimRect();
    e.width = texture->storedWidth(), e.height = texture->storedHeight();
    e.pixels = std::move(premultiplied);
    e.tiles = texture->visibleTiles();
    e.live = texture, e.wasLive = true;
    bytes_ += size;
    entries_.push_back(std::move(e));
    byKey_[entries_.back().key] = std::prev(entries_.end());
}

void ImageReserve::noteReleased() {
    for (Entry& e : entries_)
        if (e.wasLive && e.live.expired()) e.wasLive = false, e.stamp = ++clock_;
}

// Use count goes first: an entry with 1 use and stamp 9 is dropped before one with 2 uses and
// stamp 3. Each stamp is a fresh clock value, so no two entries tie.
bool ImageReserve::worthLess(const Entry& a, const Entry& b) {
    return a.uses < b.uses || (a.uses == b.uses && a.stamp < b.stamp);
}

ImageReserve::Entries::iterator ImageReserve::leastWorth() {
    auto least = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (worthLess(*it, *least)) least = it;
    return least;
}

// The key is a string inside the entry, so the map is cleared of it before the list node goes.
void ImageReserve::drop(Entries::iterator entry) {
    bytes_ -= entry->pixels->size();
    byKey_.erase(entry->key);
    entries_.erase(entry);
}

void ImageReserve::clear() {
    entries_.clear();
    byKey_.clear();
    usesOf_.clear();
    bytes_ = 0;
}

// Equal bytes give equal values within one run; std::hash may differ between runs, so the value is
// not for storing on disk.
uint64_t fileFingerprint(const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return uint64_t(std::hash<std::string_view>{}(text)) ^ (uint64_t(bytes.size()) << 40);
}

ImageReserve& imageReserve() {
    static ImageReserve reserve;
    return reserve;
}

}  // namespace engine
