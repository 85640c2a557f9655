#include <algorithm>
#include <cstring>

#include "platform/Files.h"
#include "render/ImageDecode.h"
#include "render/ImageReserve.h"
#include "render/Texture.h"

namespace engine {

TexturePtr TextureCache::get(const std::string& file) {
    if (auto it = byFile_.find(file); it != byFile_.end()) return it->second;
    if (TexturePtr kept = files_ ? imageReserve().texture(*files_, file, trimming_, backend_) : nullptr) {
        track(kept);
        return byFile_[file] = kept;
    }

    DecodedImage image;
    bool decoded = false;
    uint64_t fingerprint = 0;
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
        fingerprint = fileFingerprint(*bytes);
    }
    // A bad image is cached as an empty texture too, so that it is reported once.
    TexturePtr texture;
    if (!decoded) {
        texture = create(0, 0, nullptr, file);
    } else {
        const int w = image.width(), h = image.height();
        const PixelRect keep = image.keepPremultiplied(trimming_);
        texture = std::make_shared<Texture>(backend_, keep.width, keep.height, image.pixels(), file,
                                            TrimRect{keep.x, keep.y, w, h});
        track(texture);
        imageReserve().keep(*files_, file, trimming_, texture, image.pixels(), fingerprint);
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
    imageReserve().noteReleased();
}

void TextureCache::clear() {
    byFile_.clear();
    imageReserve().clear();
}

}  // namespace engine
