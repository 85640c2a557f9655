#include <algorithm>
#include <cstring>

#include "platform/Files.h"
#include "render/ImageDecode.h"
#include "render/Texture.h"
#include "render/VisibleTiles.h"

namespace engine {

TexturePtr TextureCache::get(const std::string& file) {
    if (auto it = byFile_.find(file); it != byFile_.end()) return it->second;

    DecodedImage image;
    bool decoded = false;
    if (!files_) {
        // No asset lookup yet: nothing to load from.
    } else if (Files& files = *files_; !files.find(file)) {
        files.reportBadAsset(file, "image not found");
    } else if (auto bytes = files.read(file); !bytes) {
        files.reportBadAsset(file, "image unreadable");
    } else if (!image.decode(bytes->data(), bytes->size())) {
        files.reportBadAsset(file, std::string("image does not decode (") + lastDecodeFailure() + ")");
    } else {
        decoded = true;
    }
    // A bad image is cached as an empty texture too, so that it is reported once.
    TexturePtr texture;
    if (!decoded) {
        texture = create(0, 0, nullptr, file);
    } else {
        const int w = image.width(), h = image.height();
        uint8_t* px = image.pixels();
        // Alpha is the same before and after premultiplying, so the margin is found first and only the
        // kept pixels are premultiplied, each row as it moves to the front of the buffer (in place: a row
        // goes to an address no later than its own).
        const PixelRect keep = trimming_ ? opaqueBounds(px, w, h) : PixelRect{0, 0, w, h};
        const size_t rowBytes = size_t(keep.width) * 4;
        VisibleTiles::Builder tiles(trimming_ ? keep.width : 0, trimming_ ? keep.height : 0);
        for (int y = 0; y < keep.height; ++y) {
            const uint8_t* from = px + (size_t(keep.y + y) * size_t(w) + size_t(keep.x)) * 4;
            uint8_t* to = px + size_t(y) * rowBytes;
            if (from != to) std::memmove(to, from, rowBytes);
            premultiplyPixels(to, size_t(keep.width));
            tiles.addRow(to);
        }
        texture = std::make_shared<Texture>(backend_, keep.width, keep.height, px, file,
                                            TrimRect{keep.x, keep.y, w, h});
        if (trimming_) texture->setVisibleTiles(std::make_shared<const VisibleTiles>(tiles.finish()));
        track(texture);
    }
    byFile_[file] = texture;
    return texture;
}

TexturePtr TextureCache::fromImage(const Image& straightRgba, const std::string& name) {
    bool sized = straightRgba.width > 0 && straightRgba.height > 0 &&
                 straightRgba.rgba.size() >= size_t(straightRgba.width) * straightRgba.height * 4;
    if (!sized) return create(0, 0, nullptr, name);
    std::vector<uint8_t> premultiplied(straightRgba.rgba.begin(),
                                       straightRgba.rgba.begin() + size_t(straightRgba.width) * straightRgba.height * 4);
    premultiplyPixels(premultiplied.data(), premultiplied.size() / 4);
    return create(straightRgba.width, straightRgba.height, premultiplied.data(), name);
}

TexturePtr TextureCache::create(int width, int height, const uint8_t* premultipliedRgba, const std::string& name) {
    auto texture = std::make_shared<Texture>(backend_, width, height, premultipliedRgba, name);
    track(texture);
    return texture;
}

void TextureCache::track(const TexturePtr& texture) {
    std::erase_if(live_, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    live_.push_back(texture);
}

size_t TextureCache::bytesInUse() const {
    size_t total = 0;
    for (const auto& weak : live_)
        if (TexturePtr t = weak.lock()) total += t->bytes();
    return total;
}

void TextureCache::releaseUnused() {
    // Empty textures of bad files stay, so that each bad file is still reported once.
    std::erase_if(byFile_, [](const auto& entry) { return entry.second.use_count() == 1 && entry.second->bytes() > 0; });
    releaseDecodeScratch();
}

void TextureCache::clear() { byFile_.clear(); }

}  // namespace engine
