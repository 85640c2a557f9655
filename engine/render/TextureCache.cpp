#include "render/TextureCache.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/Files.h"
#include "platform/WorkerPool.h"
#include "render/Atlas.h"
#include "render/DecodeScratch.h"
#include "render/ImageDecode.h"
#include "render/ImageReserve.h"
#include "render/PngDecoder.h"
#include "render/RenderBackend.h"
#include "render/VisibleTiles.h"

namespace engine {

// One file's decode, under way on a worker while the scene goes on being built.
struct ImageLoad {
    std::weak_ptr<Texture> texture;
    bool trimmed = false;
    std::vector<uint8_t> bytes;  // the file's, until decoded
    LoadedImage image;
    uint64_t fingerprint = 0;
    WorkerPool::TaskPtr task;
};

TextureCache::~TextureCache() {
    // Images still loading or waiting for a page outlive the cache without pixels (the files they would
    // be reported to may be gone already).
    for (const std::shared_ptr<ImageLoad>& load : loads_)
        if (TexturePtr t = load->texture.lock()) t->loading_ = nullptr, t->packer_ = nullptr;
    for (const Pending& p : pending_)
        if (TexturePtr t = p.texture.lock()) t->packer_ = nullptr;
    for (const auto& weak : live_)
        if (TexturePtr t = weak.lock()) t->cache_ = nullptr;
}

std::optional<std::vector<uint8_t>> TextureCache::readImage(const std::string& file) {
    if (!files_) return std::nullopt;  // no asset lookup yet: nothing to load from
    if (!files_->find(file)) {
        files_->reportBadAsset(file, "image not found");
        return std::nullopt;
    }
    auto bytes = files_->read(file, kMaxImageFileBytes);
    if (!bytes) files_->reportBadAsset(file, "image unreadable");
    return bytes;
}

bool TextureCache::packable(const PixelRect& keep, int width, int height) const {
    if (!packing_ || keep.width <= 0 || keep.height <= 0 || keep.width > kPackedSide || keep.height > kPackedSide)
        return false;
    // On a page a quad never reaches past the stored pixels. Only images whose quads are cut so anyway
    // go there: an axis with a margin is cut only where both edges across it have margins too.
    const bool xCut = keep.x > 0 || keep.x + keep.width<width, yCut = keep.y> 0 || keep.y + keep.height < height;
    const bool xBoth = keep.x > 0 && keep.x + keep.width<width, yBoth = keep.y> 0 && keep.y + keep.height < height;
    return (!xCut || yBoth) && (!yCut || xBoth);
}

void TextureCache::fill(const TexturePtr& texture, const TrimRect& trim, int storedWidth, int storedHeight,
                        PixelBuffer pixels, std::shared_ptr<const VisibleTiles> tiles) {
    const bool packed = packable({trim.x, trim.y, storedWidth, storedHeight}, trim.imageWidth, trim.imageHeight);
    if (decodeAgain_ && !packed) {
        // Only the reserve holds the pixels (or the file): most images here are never drawn.
        texture->storeForUpload(backend_, storedWidth, storedHeight, nullptr, trim);
        texture->awaitsPixels_ = true;
        texture->packer_ = nullptr;
    } else if (packed) {
        // Uploaded with the next pack.
        texture->store(nullptr, storedWidth, storedHeight, nullptr, trim);
        texture->packer_ = this;
        pending_.push_back({texture, decodeAgain_ ? nullptr : std::move(pixels)});
    } else {
        texture->storeForUpload(backend_, storedWidth, storedHeight, std::move(pixels), trim);
        texture->packer_ = nullptr;
    }
    if (trimming_) texture->setVisibleTiles(std::move(tiles));
}

TexturePtr TextureCache::get(const std::string& file) {
    if (auto it = byFile_.find(file); it != byFile_.end()) return it->second;
    const auto fromReserve = [&](const TrimRect& trim, int w, int h, PixelBuffer px,
                                 std::shared_ptr<const VisibleTiles> tiles) {
        auto texture =
            std::make_shared<Texture>(nullptr, 0, 0, nullptr, file, TrimRect{0, 0, trim.imageWidth, trim.imageHeight});
        fill(texture, trim, w, h, std::move(px), std::move(tiles));
        track(texture);
        return texture;
    };
    if (TexturePtr kept = files_ ? imageReserve().texture(*files_, file, trimming_, fromReserve) : nullptr)
        return byFile_[file] = kept;

    // A bad image is cached as an empty texture too, so that it is reported once.
    auto bytes = readImage(file);
    if (!bytes) return byFile_[file] = create(0, 0, nullptr, file);
    // The image's size is all a sprite needs to be laid out, so a PNG whose header tells it decodes on a
    // worker, its texture standing for it meanwhile; any other kind decodes here and now.
    int width = 0, height = 0;
    const bool sized = pngHeaderSize(bytes->data(), bytes->size(), width, height);
    auto texture = std::make_shared<Texture>(nullptr, 0, 0, nullptr, file, TrimRect{0, 0, width, height});
    track(texture);
    byFile_[file] = texture;
    auto load = std::make_shared<ImageLoad>();
    load->texture = texture;
    load->trimmed = trimming_;
    load->bytes = std::move(*bytes);
    const auto decode = [weak = std::weak_ptr<ImageLoad>(load)] {
        const auto load = weak.lock();
        if (!load) return;  // its texture went before it was needed
        load->image = loadImage(load->bytes.data(), load->bytes.size(), load->trimmed);
        load->fingerprint = fileFingerprint(load->bytes);
        std::vector<uint8_t>().swap(load->bytes);
    };
    texture->loading_ = load;
    texture->packer_ = this;
    loads_.push_back(load);
    if (sized) {
        load->task = workers().submit(decode);
        if (decodeAgain_) settleBeyond(decodesAhead());
    } else {
        decode();
        settle(*texture);
    }
    return texture;
}

void TextureCache::settle(Texture& texture) {
    const std::shared_ptr<ImageLoad> load = std::move(texture.loading_);
    std::erase(loads_, load);
    WorkerPool::wait(load->task);
    const TexturePtr self = load->texture.lock();  // alive: `texture` is it
    LoadedImage& image = load->image;
    if (!image.ok) {
        texture.packer_ = nullptr;
        if (files_) files_->reportBadAsset(texture.file(), "image does not decode (" + image.failure + ")");
        return;
    }
    const auto pixels = std::make_shared<const std::vector<uint8_t>>(std::move(image.pixels));
    fill(self, image.trim, image.storedWidth, image.storedHeight, pixels, std::move(image.tiles));
    if (files_) imageReserve().keep(*files_, texture.file(), load->trimmed, self, pixels, load->fingerprint);
}

size_t TextureCache::decodesAhead() { return workers().threads() + 1; }

void TextureCache::settleBeyond(size_t ahead) {
    // The oldest first, as finishLoads settles them; loads whose texture went wait for finishLoads.
    size_t waiting = 0;
    for (const std::shared_ptr<ImageLoad>& load : loads_)
        if (const TexturePtr t = load->texture.lock(); t && t->loading_ == load) ++waiting;
    while (waiting > ahead) {
        const auto oldest = std::find_if(loads_.begin(), loads_.end(), [](const std::shared_ptr<ImageLoad>& load) {
            const TexturePtr t = load->texture.lock();
            return t && t->loading_ == load;
        });
        settle(*(*oldest)->texture.lock());
        --waiting;
    }
}

void TextureCache::finishLoads() {
    if (loads_.empty()) return;  // most frames
    const std::vector<std::shared_ptr<ImageLoad>> loads(loads_);
    // The loads no worker has begun yet run here, from the last: the workers take them from the first.
    // Where the pixels then go to the reserve alone, each is settled as it is done instead, so that only
    // a few of a scene's images are decoded at once.
    if (!decodeAgain_)
        for (auto it = loads.rbegin(); it != loads.rend(); ++it) WorkerPool::help((*it)->task);
    // Then in the order they were asked for, so that bad files are reported in that order.
    for (const std::shared_ptr<ImageLoad>& load : loads)
        if (TexturePtr t = load->texture.lock(); t && t->loading_ == load) settle(*t);
    loads_.clear();
}

void TextureCache::packPending() {
    // Every image loaded so far goes on this batch's pages.
    finishLoads();
    std::erase_if(pending_, [](const Pending& p) { return p.texture.expired(); });
    if (pending_.empty()) return;
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    std::erase_if(batch, [&](Pending& p) {
        const TexturePtr t = p.texture.lock();
        if (!t) return true;
        if (!p.pixels) p.pixels = sourcePixels(*t);
        if (!p.pixels) t->packer_ = nullptr;
        return !p.pixels;
    });
    if (batch.empty()) return;
    // The asset set holds some images twice under other names: a page holds each picture once.
    std::vector<TexturePtr> textures;
    std::vector<size_t> boxOf;   // per texture
    std::vector<size_t> source;  // per box, the batch entry it copies
    // Pictures of one size, compared byte for byte (unequal ones soon differ).
    std::unordered_map<uint64_t, std::vector<size_t>> bySize;  // boxes
    for (size_t i = 0; i < batch.size(); ++i) {
        TexturePtr t = batch[i].texture.lock();
        const std::vector<uint8_t>& px = *batch[i].pixels;
        auto& same = bySize[uint64_t(t->storedWidth()) << 32 | uint64_t(t->storedHeight())];
        auto copy = std::find_if(same.begin(), same.end(), [&](size_t box) {
            return std::memcmp(batch[source[box]].pixels->data(), px.data(), px.size()) == 0;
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
        clear.push_back(clearEdges(batch[i].pixels->data(), textures[i]->storedWidth(), textures[i]->storedHeight()));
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
                copyIntoBox(buffer.data(), w, at.x, at.y, boxes[b], batch[source[b]].pixels->data(), t.storedWidth(),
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
        const auto bytes = readImage(t->file());
        if (!bytes) continue;
        LoadedImage image = loadImage(bytes->data(), bytes->size(), trimming_);
        const TrimRect& was = t->trimRect();
        // The file gives the same pixels again; should it not (changed under us), the image stays put.
        if (!image.ok || image.trim.x != was.x || image.trim.y != was.y || image.storedWidth != t->storedWidth() ||
            image.storedHeight != t->storedHeight())
            continue;
        t->packer_ = this;  // moves to a new page at its next draw
        pending_.push_back(
            {t, decodeAgain_ ? nullptr : std::make_shared<const std::vector<uint8_t>>(std::move(image.pixels))});
    }
}

TexturePtr TextureCache::fromImage(const Image& straightRgba, const std::string& name) {
    bool sized = straightRgba.width > 0 && straightRgba.height > 0 &&
                 straightRgba.rgba.size() >= size_t(straightRgba.width) * straightRgba.height * 4;
    if (!sized) return create(0, 0, nullptr, name);
    std::vector<uint8_t> premultiplied(
        straightRgba.rgba.begin(), straightRgba.rgba.begin() + size_t(straightRgba.width) * straightRgba.height * 4);
    premultiplyPixels(premultiplied.data(), premultiplied.size() / 4);
    return create(straightRgba.width, straightRgba.height, premultiplied.data(), name);
}

TexturePtr TextureCache::create(int width, int height, const uint8_t* premultipliedRgba, const std::string& name) {
    auto texture = std::make_shared<Texture>(backend_, width, height, premultipliedRgba, name);
    track(texture);
    // Generated pixels (text, stamps) come from no file: a copy makes them again on a new context.
    if (!premultipliedRgba)
        texture->target_ = true;
    else if (texture->unuploaded_)
        texture->kept_ = texture->unuploaded_;  // waiting for a backend not started yet
    else if (texture->handle_ != 0)
        texture->kept_ = std::make_shared<const std::vector<uint8_t>>(
            premultipliedRgba, premultipliedRgba + size_t(width) * size_t(height) * 4);
    return texture;
}

void TextureCache::track(const TexturePtr& texture) {
    std::erase_if(live_, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    live_.push_back(texture);
    texture->cache_ = this;
}

PixelBuffer TextureCache::sourcePixels(const Texture& t) {
    if (t.file_.empty() || !files_) return nullptr;
    // Loaded trimmed or whole, as the cache was set when it was loaded.
    for (bool trimmed : {trimming_, !trimming_})
        if (PixelBuffer kept =
                imageReserve().pixelsOf(*files_, t.file_, trimmed, t.trim_, t.pixelWidth_, t.pixelHeight_))
            return kept;
    const auto bytes = readImage(t.file_);
    if (!bytes) return nullptr;
    for (bool trimmed : {trimming_, !trimming_}) {
        LoadedImage image = loadImage(bytes->data(), bytes->size(), trimmed);
        const TrimRect& was = t.trim_;
        if (image.ok && image.trim.x == was.x && image.trim.y == was.y && image.trim.imageWidth == was.imageWidth &&
            image.trim.imageHeight == was.imageHeight && image.storedWidth == t.pixelWidth_ &&
            image.storedHeight == t.pixelHeight_)
            return std::make_shared<const std::vector<uint8_t>>(std::move(image.pixels));
    }
    files_->reportBadAsset(t.file_, "image changed on disk: not shown again");
    return nullptr;
}

void TextureCache::revive(Texture& t) {
    if (t.page_) {
        revivePage(*t.page_);
        return;
    }
    const int w = t.pixelWidth_, h = t.pixelHeight_;
    t.dropped_ = false;
    t.handle_ = 0;
    t.contextAlive_ = t.backend_->contextLifetime();
    if (t.target_) {
        // A target lost without a read-back copy comes back cleared, as it was made.
        const std::vector<uint8_t> clear(t.kept_ ? 0 : size_t(w) * size_t(h) * 4, 0);
        t.handle_ = t.backend_->createTarget(w, h, t.kept_ ? t.kept_->data() : clear.data());
        t.kept_ = nullptr;
        return;
    }
    const PixelBuffer pixels = t.kept_ ? t.kept_ : sourcePixels(t);
    if (pixels) t.handle_ = t.backend_->createTexture(w, h, pixels->data());
}

void TextureCache::revivePage(AtlasPage& page) {
    const int w = page.width();
    std::vector<uint8_t> buffer(page.bytes(), 0);
    for (const auto& weak : live_) {
        const TexturePtr t = weak.lock();
        if (!t || t->page_.get() != &page) continue;
        const PixelBuffer px = sourcePixels(*t);
        if (!px) continue;
        const int sw = t->pixelWidth_, sh = t->pixelHeight_;
        // Put back as packPending placed it: alone on its page without margins, else in its box.
        const bool alone = page.width() == sw && page.height() == sh && t->pageX_ == 0 && t->pageY_ == 0;
        const ClearEdges clear = alone ? ClearEdges{true, true, true, true} : clearEdges(px->data(), sw, sh);
        const AtlasBox box = alone ? AtlasBox{sw, sh, 0, 0} : atlasBox(sw, sh, clear);
        copyIntoBox(buffer.data(), w, t->pageX_ - box.left, t->pageY_ - box.top, box, px->data(), sw, sh, clear);
    }
    page.rebuild(buffer.data());
}

size_t TextureCache::keepTargets() {
    size_t bytes = 0;
    for (const auto& weak : live_) {
        const TexturePtr t = weak.lock();
        if (!t || !t->target_ || t->handle_ == 0 || t->lost()) continue;
        std::vector<uint8_t> px;
        const int w = t->pixelWidth_, h = t->pixelHeight_;
        backend_->beginTarget(t->handle_, w, h, Size(float(w), float(h)));
        const bool ok = backend_->readPixels(0, 0, w, h, px);
        backend_->endTarget();
        if (!ok) continue;
        bytes += px.size();
        t->kept_ = std::make_shared<const std::vector<uint8_t>>(std::move(px));
        targetCopies_ = true;
    }
    return bytes;
}

void TextureCache::forgetTargetCopies() {
    if (!targetCopies_) return;
    targetCopies_ = false;
    for (const auto& weak : live_)
        if (const TexturePtr t = weak.lock(); t && t->target_ && t->kept_) {
            if (t->lost())
                targetCopies_ = true;  // waits for its next draw to be put back
            else
                t->kept_ = nullptr;
        }
}

void TextureCache::trim(bool offScreen) {
    releaseUnused();
    imageReserve().clear();
    if (!offScreen) return;
    std::unordered_map<const AtlasPage*, bool> pageShown;
    for (const auto& weak : live_) {
        const TexturePtr t = weak.lock();
        if (!t || t->loading_) continue;
        const bool shown = t->lastDrawn_ == frames_;
        if (t->page_) {
            pageShown[t->page_.get()] |= shown;
            continue;
        }
        if (shown || t->target_ || t->packer_ || !t->onGpu()) continue;
        if (t->handle_ != 0 && !t->contextAlive_.expired()) t->backend_->destroyTexture(t->handle_);
        t->handle_ = 0;
        t->unuploaded_ = nullptr;
        t->awaitsPixels_ = false;
        t->dropped_ = true;
    }
    for (const auto& [page, shown] : pageShown)
        if (!shown && !page->lost()) const_cast<AtlasPage*>(page)->drop();
}

size_t TextureCache::bytesInUse() {
    finishLoads();  // a load under way counts as what it will take
    size_t total = 0;
    // Images on pages count as their pages do (waiting ones as their own pixels, as they soon will).
    for (const auto& weak : live_)
        if (TexturePtr t = weak.lock(); t && !t->page() && t->onGpu()) total += t->bytes();
    std::erase_if(pages_, [](const std::weak_ptr<AtlasPage>& p) { return p.expired(); });
    for (const auto& weak : pages_)
        if (auto page = weak.lock(); page && page->onGpu()) total += page->bytes();
    return total;
}

size_t TextureCache::pageCount() {
    finishLoads();
    std::erase_if(pages_, [](const std::weak_ptr<AtlasPage>& p) { return p.expired(); });
    return pages_.size();
}

void TextureCache::releaseUnused() {
    finishLoads();
    // Empty textures of bad files stay, so that each bad file is still reported once.
    std::erase_if(byFile_,
                  [](const auto& entry) { return entry.second.use_count() == 1 && entry.second->bytes() > 0; });
    // What waits for a page is packed at the next draw (a driver without a screen packs nothing); what
    // went with the old scene waits no longer.
    std::erase_if(pending_, [](const Pending& p) { return p.texture.expired(); });
    if (repacking_) repackSparsePages();
    releaseDecodeScratch();
    imageReserve().noteReleased();
}

void TextureCache::clear() {
    finishLoads();
    byFile_.clear();
    imageReserve().clear();
}

}  // namespace engine
