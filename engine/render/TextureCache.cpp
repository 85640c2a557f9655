#include <algorithm>
#include <cstring>

#include "platform/Files.h"
#include "render/Atlas.h"
#include "render/ImageDecode.h"
#include "render/ImageReserve.h"
#include "render/Texture.h"
#include "render/VisibleTiles.h"

namespace engine {

TextureCache::~TextureCache() {
    // Images still waiting outlive the cache without pixels.
    for (const Pending& p : pending_)
        if (TexturePtr t = p.texture.lock()) t->packer_ = nullptr;
}

bool TextureCache::load(const std::string& file, DecodedImage& image, PixelRect& keep, uint64_t* fingerprint) {
    if (!files_) return false;  // no asset lookup yet: nothing to load from
    Files& files = *files_;
    if (!files.find(file)) {
        files.reportBadAsset(file, "image not found");
        return false;
    }
    auto bytes = files.read(file);
    if (!bytes) {
        files.reportBadAsset(file, "image unreadable");
        return false;
    }
    if (!image.decode(bytes->data(), bytes->size())) {
        files.reportBadAsset(file, std::string("image does not decode (") + lastDecodeFailure() + ")");
        return false;
    }
    if (fingerprint) *fingerprint = fileFingerprint(*bytes);
    keep = image.keepPremultiplied(trimming_);
    return true;
}

bool TextureCache::packable(const PixelRect& keep, int width, int height) const {
    if (!packing_ || keep.width <= 0 || keep.height <= 0 || keep.width > kPackedSide || keep.height > kPackedSide)
        return false;
    // On a page a quad never reaches past the stored pixels. Only images whose quads are cut so anyway
    // go there: an axis with a margin is cut only where both edges across it have margins too.
    const bool xCut = keep.x > 0 || keep.x + keep.width < width, yCut = keep.y > 0 || keep.y + keep.height < height;
    const bool xBoth = keep.x > 0 && keep.x + keep.width < width, yBoth = keep.y > 0 && keep.y + keep.height < height;
    return (!xCut || yBoth) && (!yCut || xBoth);
}

TexturePtr TextureCache::make(const std::string& file, const TrimRect& trim, int storedWidth, int storedHeight,
                              const uint8_t* premultiplied, std::shared_ptr<const VisibleTiles> tiles) {
    TexturePtr texture;
    if (packable({trim.x, trim.y, storedWidth, storedHeight}, trim.imageWidth, trim.imageHeight)) {
        // Uploaded with the next pack.
        texture = std::make_shared<Texture>(nullptr, storedWidth, storedHeight, nullptr, file, trim);
        texture->packer_ = this;
        pending_.push_back(
            {texture, std::vector<uint8_t>(premultiplied, premultiplied + size_t(storedWidth) * size_t(storedHeight) * 4)});
    } else {
        texture = std::make_shared<Texture>(backend_, storedWidth, storedHeight, premultiplied, file, trim);
    }
    if (trimming_ && !tiles)
        tiles = std::make_shared<const VisibleTiles>(VisibleTiles::of(premultiplied, storedWidth, storedHeight));
    if (trimming_) texture->setVisibleTiles(std::move(tiles));
    track(texture);
    return texture;
}

TexturePtr TextureCache::get(const std::string& file) {
    if (auto it = byFile_.find(file); it != byFile_.end()) return it->second;
    const auto makeHere = [&](const TrimRect& trim, int w, int h, const uint8_t* px,
                              std::shared_ptr<const VisibleTiles> tiles) { return make(file, trim, w, h, px, std::move(tiles)); };
    if (TexturePtr kept = files_ ? imageReserve().texture(*files_, file, trimming_, makeHere) : nullptr)
        return byFile_[file] = kept;

    DecodedImage image;
    PixelRect keep;
    uint64_t fingerprint = 0;
    // A bad image is cached as an empty texture too, so that it is reported once.
    TexturePtr texture;
    if (!load(file, image, keep, &fingerprint)) {
        texture = create(0, 0, nullptr, file);
    } else {
        texture = make(file, TrimRect{keep.x, keep.y, image.width(), image.height()}, keep.width, keep.height,
                       image.pixels());
        imageReserve().keep(*files_, file, trimming_, texture, image.pixels(), fingerprint);
    }
    byFile_[file] = texture;
    return texture;
}

void TextureCache::packPending() {
    std::erase_if(pending_, [](const Pending& p) { return p.texture.expired(); });
    if (pending_.empty()) return;
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    // The asset set holds some images twice under other names: a page holds each picture once.
    std::vector<TexturePtr> textures;
    std::vector<size_t> boxOf;   // per texture
    std::vector<size_t> source;  // per box, the batch entry it copies
    // Pictures of one size, compared byte for byte (unequal ones soon differ).
    std::unordered_map<uint64_t, std::vector<size_t>> bySize;  // boxes
    for (size_t i = 0; i < batch.size(); ++i) {
        TexturePtr t = batch[i].texture.lock();
        const auto& px = batch[i].pixels;
        auto& same = bySize[uint64_t(t->storedWidth()) << 32 | uint64_t(t->storedHeight())];
        auto copy = std::find_if(same.begin(), same.end(), [&](size_t box) {
            return std::memcmp(batch[source[box]].pixels.data(), px.data(), px.size()) == 0;
        });
        if (copy != same.end()) {
            boxOf.push_back(*copy);
        } else {
            same.push_back(source.size());
            boxOf.push_back(source.size());
            source.push_back(i);
        }
        textures.push_back(std::move(t));
    }
    std::vector<ClearEdges> clear;
    std::vector<AtlasBox> boxes;
    for (size_t i : source) {
        clear.push_back(clearEdges(batch[i].pixels.data(), textures[i]->storedWidth(), textures[i]->storedHeight()));
        boxes.push_back(atlasBox(textures[i]->storedWidth(), textures[i]->storedHeight(), clear.back()));
    }
    AtlasLayout layout = packBoxes(boxes, kPageSide);
    // An image alone on its page needs no margin: clamped sampling at the page's edges reads as its own.
    std::vector<int> onPage(layout.pages.size(), 0);
    for (const AtlasLayout::Spot& at : layout.spots) ++onPage[size_t(at.page)];
    for (size_t b = 0; b < boxes.size(); ++b) {
        AtlasLayout::Spot& at = layout.spots[b];
        if (onPage[size_t(at.page)] != 1) continue;
        const Texture& t = *textures[source[b]];
        boxes[b] = {t.storedWidth(), t.storedHeight(), 0, 0};
        clear[b] = {true, true, true, true};
        at.x = at.y = 0;
        layout.pages[size_t(at.page)] = {boxes[b].width, boxes[b].height};
    }
    std::vector<uint8_t> buffer;
    for (size_t page = 0; page < layout.pages.size(); ++page) {
        const auto [w, h] = layout.pages[page];
        buffer.assign(size_t(w) * size_t(h) * 4, 0);
        for (size_t b = 0; b < boxes.size(); ++b) {
            const AtlasLayout::Spot& at = layout.spots[b];
            const Texture& t = *textures[source[b]];
            if (at.page == int(page))
                copyIntoBox(buffer.data(), w, at.x, at.y, boxes[b], batch[source[b]].pixels.data(), t.storedWidth(),
                            t.storedHeight(), clear[b]);
        }
        auto atlas = std::make_shared<AtlasPage>(backend_, w, h, buffer.data());
        for (size_t i = 0; i < textures.size(); ++i) {
            const size_t b = boxOf[i];
            const AtlasLayout::Spot& at = layout.spots[b];
            if (at.page == int(page)) textures[i]->placeOnPage(atlas, at.x + boxes[b].left, at.y + boxes[b].top);
        }
        std::erase_if(pages_, [](const std::weak_ptr<AtlasPage>& p) { return p.expired(); });
        pages_.push_back(atlas);
    }
}

void TextureCache::repackSparsePages() {
    std::unordered_map<const AtlasPage*, size_t> held;
    std::vector<TexturePtr> placed;
    for (const auto& weak : live_)
        if (TexturePtr t = weak.lock(); t && t->page()) {
            held[t->page().get()] += t->bytes();
            placed.push_back(std::move(t));
        }
    for (const TexturePtr& t : placed) {
        if (held[t->page().get()] * 4 >= t->page()->bytes() * 3) continue;
        DecodedImage image;
        PixelRect keep;
        const TrimRect& was = t->trimRect();
        // The file gives the same pixels again; should it not (changed under us), the image stays put.
        if (!load(t->file(), image, keep) || keep.x != was.x || keep.y != was.y || keep.width != t->storedWidth() ||
            keep.height != t->storedHeight())
            continue;
        const uint8_t* px = image.pixels();
        pending_.push_back({t, std::vector<uint8_t>(px, px + size_t(keep.width) * size_t(keep.height) * 4)});
    }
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
    // Images on pages count as their pages do (waiting ones as their own pixels, as they soon will).
    for (const auto& weak : live_)
        if (TexturePtr t = weak.lock(); t && !t->page()) total += t->bytes();
    std::erase_if(pages_, [](const std::weak_ptr<AtlasPage>& p) { return p.expired(); });
    for (const auto& weak : pages_)
        if (auto page = weak.lock()) total += page->bytes();
    return total;
}

size_t TextureCache::pageCount() const {
    std::erase_if(pages_, [](const std::weak_ptr<AtlasPage>& p) { return p.expired(); });
    return pages_.size();
}

void TextureCache::releaseUnused() {
    // Empty textures of bad files stay, so that each bad file is still reported once.
    std::erase_if(byFile_, [](const auto& entry) { return entry.second.use_count() == 1 && entry.second->bytes() > 0; });
    repackSparsePages();
    packPending();
    releaseDecodeScratch();
    imageReserve().noteReleased();
}

void TextureCache::clear() {
    byFile_.clear();
    imageReserve().clear();
}

}  // namespace engine
