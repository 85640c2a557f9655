#include <algorithm>

#include "platform/Files.h"
#include "render/Texture.h"

namespace engine {

TexturePtr TextureCache::get(const std::string& file) {
    if (auto it = byFile_.find(file); it != byFile_.end())
        if (TexturePtr alive = it->second.lock()) return alive;

    Image image;
    if (!files_) {
        // No asset lookup yet: nothing to load from.
    } else if (Files& files = *files_; !files.find(file)) {
        files.reportBadAsset(file, "image not found");
    } else if (auto bytes = files.read(file); !bytes) {
        files.reportBadAsset(file, "image unreadable");
    } else if (!decodeImage(*bytes, image)) {
        files.reportBadAsset(file, std::string("image does not decode (") + lastDecodeFailure() + ")");
    }
    // A bad image is cached as an empty texture too, so that it is reported once.
    TexturePtr texture = fromImage(image, file);
    byFile_[file] = texture;
    keep_[file] = texture;
    return texture;
}

TexturePtr TextureCache::fromImage(const Image& straightRgba, const std::string& name) {
    Image copy = straightRgba;
    premultiply(copy);
    bool sized = copy.width > 0 && copy.height > 0 && copy.rgba.size() >= size_t(copy.width) * copy.height * 4;
    if (!sized) return create(0, 0, nullptr, name);
    return create(copy.width, copy.height, copy.rgba.data(), name);
}

TexturePtr TextureCache::create(int width, int height, const uint8_t* premultipliedRgba, const std::string& name) {
    auto texture = std::make_shared<Texture>(backend_, width, height, premultipliedRgba, name);
    std::erase_if(live_, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    live_.push_back(texture);
    return texture;
}

size_t TextureCache::bytesInUse() const {
    size_t total = 0;
    for (const auto& weak : live_)
        if (TexturePtr t = weak.lock()) total += t->bytes();
    return total;
}

void TextureCache::clear() {
    keep_.clear();
    byFile_.clear();
}

}  // namespace engine
