#include "render/Texture.h"

#include <algorithm>
#include <cmath>

#include "render/Atlas.h"
#include "render/RenderBackend.h"
#include "render/TextureCache.h"
#include "render/VisibleTiles.h"

namespace engine {

Texture::Texture(RenderBackend* backend, int width, int height, const uint8_t* premultipliedRgba, std::string file)
    : Texture(backend, width, height, premultipliedRgba, std::move(file),
              TrimRect{0, 0, std::max(width, 0), std::max(height, 0)}) {}

Texture::Texture(RenderBackend* backend, int storedWidth, int storedHeight, const uint8_t* premultipliedRgba,
                 std::string file, TrimRect trim)
    : backend_(nullptr), pixelWidth_(0), pixelHeight_(0), trim_(trim), file_(std::move(file)) {
    store(backend, storedWidth, storedHeight, premultipliedRgba, trim);
}

void Texture::store(RenderBackend* backend, int storedWidth, int storedHeight, const uint8_t* premultipliedRgba,
                    TrimRect trim) {
    backend_ = backend;
    pixelWidth_ = storedWidth > 0 ? storedWidth : 0;
    pixelHeight_ = storedHeight > 0 ? storedHeight : 0;
    trim_ = trim;
    if (!backend_) return;
    backendAlive_ = backend_->lifetime();
    contextAlive_ = backend_->contextLifetime();
    if (pixelWidth_ <= 0 || pixelHeight_ <= 0) return;
    if (backend_->defersUploads()) {
        // Kept until the first draw (a render target's empty: it has no pixels yet).
        const size_t bytes = premultipliedRgba ? size_t(pixelWidth_) * size_t(pixelHeight_) * 4 : 0;
        unuploaded_ = std::make_shared<const std::vector<uint8_t>>(premultipliedRgba, premultipliedRgba + bytes);
        return;
    }
    handle_ = backend_->createTexture(pixelWidth_, pixelHeight_, premultipliedRgba);
    backend_->notePictureChange();
}

void Texture::storeForUpload(RenderBackend* backend, int storedWidth, int storedHeight, PixelBuffer pixels,
                             TrimRect trim) {
    store(nullptr, storedWidth, storedHeight, nullptr, trim);
    backend_ = backend;
    if (backend_) backendAlive_ = backend_->lifetime();
    if (backend_ && pixelWidth_ > 0 && pixelHeight_ > 0) unuploaded_ = std::move(pixels);
}

uint32_t Texture::handle() const {
    // The pack may give it pixels to upload.
    if (settled().packer_) packer_->packPending();
    if (awaitsPixels_ && cache_) {
        awaitsPixels_ = false;
        unuploaded_ = cache_->sourcePixels(*this);
    }
    if (unuploaded_) upload();
    if (cache_) {
        if (lost()) cache_->revive(const_cast<Texture&>(*this));
        lastDrawn_ = cache_->frames_;
    }
    return page_ ? page_->handle() : handle_;
}

bool Texture::hasHandle() const {
    const Texture& t = settled();
    if (!t.page_ && t.backend_ && !t.backendAlive_.expired() && t.backend_->defersUploads())
        return t.pixelWidth_ > 0 && t.pixelHeight_ > 0;
    return handle() != 0;
}

bool Texture::lost() const {
    if (page_) return page_->lost();
    if (backendAlive_.expired() || unuploaded_) return false;
    return dropped_ || (handle_ != 0 && contextAlive_.expired());
}

bool Texture::onGpu() const {
    const Texture& t = settled();
    if (t.page_) return t.page_->onGpu();
    return t.unuploaded_ || t.packer_ || t.awaitsPixels_ || (t.handle_ != 0 && !t.lost());
}

void Texture::upload() const {
    const PixelBuffer pixels = std::move(unuploaded_);
    unuploaded_ = nullptr;
    if (backendAlive_.expired()) return;
    contextAlive_ = backend_->contextLifetime();
    handle_ = backend_->createTexture(pixelWidth_, pixelHeight_, pixels->empty() ? nullptr : pixels->data());
    backend_->notePictureChange();
}

void Texture::settleLoad() const {
    // Finishing the load fills in what the texture stores; to its users it was that texture all along.
    packer_->settle(const_cast<Texture&>(*this));
}

Texture::~Texture() {
    if (handle_ != 0 && !page_ && !contextAlive_.expired()) backend_->destroyTexture(handle_);
}

int Texture::pixelWidth() const { return settled().page_ ? page_->width() : pixelWidth_; }
int Texture::pixelHeight() const { return settled().page_ ? page_->height() : pixelHeight_; }

void Texture::placeOnPage(std::shared_ptr<AtlasPage> page, int x, int y) {
    if (handle_ != 0 && !page_ && !contextAlive_.expired()) backend_->destroyTexture(handle_);
    page_ = std::move(page);
    pageX_ = x, pageY_ = y;
    packer_ = nullptr;
    handle_ = page_ ? page_->handle() : 0;
}

namespace {

// One axis of mapQuad: the edge coordinates lo..hi of the quad show image coordinates from..to; the
// stored pixels cover `start`..`start + stored` of `whole`. With `shrink`, the quad is cut to the part
// showing image texels clipFrom..clipTo.
bool mapAxis(float& lo, float& hi, float& from, float& to, int start, int stored, int whole, bool shrink, int clipFrom,
             int clipTo) {
    const double W = whole, a = double(clipFrom) / W, b = double(clipTo) / W;
    auto toStored = [&](double t) {
        double s = (t * W - start) / stored;
        // Land exactly on the stored edges, as an untrimmed texture's 0 and 1 do.
        if (std::fabs(s) < 1e-9) s = 0;
        if (std::fabs(s - 1) < 1e-9) s = 1;
        return float(s);
    };
    const double f = from, t = to;
    if (!shrink || f == t) {
        from = toStored(f), to = toStored(t);
        return true;
    }
    const double ta = (a - f) / (t - f), tb = (b - f) / (t - f);
    const double first = std::max(0.0, std::min(ta, tb)), last = std::min(1.0, std::max(ta, tb));
    if (first >= last) return false;
    const double l = lo, h = hi;
    if (first > 0) lo = float(l + (h - l) * first);
    if (last < 1) hi = float(l + (h - l) * last);
    from = toStored(f + (t - f) * first);
    to = toStored(f + (t - f) * last);
    return true;
}

}  // namespace

bool Texture::mapQuad(ImageQuad& quad, BlendFunc blend) const {
    settled();
    // Packed with the images loaded with it, so that the quad lands on the page.
    if (packer_) packer_->packPending();
    if (!isTrimmed()) return toPage(quad);
    // Where transparent texels leave the destination as it was, nothing outside the stored pixels can show.
    const bool shrink = clearSourceLeavesDestination(blend);
    // Cutting one axis moves the corners along the two edges across it. Where the image shows pixels at
    // such an edge, a turned or scaled quad must keep that edge's corners, or the rasteriser, rounding
    // other corners, could take a pixel on the edge in or out. (The cache packs only images whose every
    // cut is made anyway, so a page changes no cut.)
    const bool clearTopAndBottom = page_ || (trim_.y > 0 && trim_.y + pixelHeight_ < trim_.imageHeight);
    const bool clearLeftAndRight = page_ || (trim_.x > 0 && trim_.x + pixelWidth_ < trim_.imageWidth);
    float x0 = quad.rect.minX(), x1 = quad.rect.maxX(), y0 = quad.rect.minY(), y1 = quad.rect.maxY();
    if (!mapAxis(x0, x1, quad.uLeft, quad.uRight, trim_.x, pixelWidth_, trim_.imageWidth, shrink && clearTopAndBottom,
                 trim_.x, trim_.x + pixelWidth_))
        return false;
    if (!mapAxis(y0, y1, quad.vBottom, quad.vTop, trim_.y, pixelHeight_, trim_.imageHeight, shrink && clearLeftAndRight,
                 trim_.y, trim_.y + pixelHeight_))
        return false;
    quad.rect = Rect(x0, y0, x1 - x0, y1 - y0);
    return toPage(quad);
}

bool Texture::toPage(ImageQuad& quad) const {
    if (!page_) return true;
    const double pw = page_->width(), ph = page_->height();
    auto u = [&](float s) { return float((pageX_ + double(s) * pixelWidth_) / pw); };
    auto v = [&](float s) { return float((pageY_ + double(s) * pixelHeight_) / ph); };
    quad.uLeft = u(quad.uLeft), quad.uRight = u(quad.uRight);
    quad.vBottom = v(quad.vBottom), quad.vTop = v(quad.vTop);
    return true;
}

void Texture::mapQuads(const ImageQuad& quad, BlendFunc blend, bool axisAligned, std::vector<ImageQuad>& out) const {
    settled();
    const bool split = tiles_ && axisAligned && clearSourceLeavesDestination(blend) &&
                       !(tiles_->rects().size() == 1 && tiles_->rects()[0].width == pixelWidth_ &&
                         tiles_->rects()[0].height == pixelHeight_);
    if (!split) {
        ImageQuad q = quad;
        if (mapQuad(q, blend)) out.push_back(q);
        return;
    }
    if (packer_) packer_->packPending();
    // Unturned, every edge stays on its line whatever it is cut to, so the rectangles meet without gap
    // or overlap, and the texels they leave out draw nothing under this blend.
    for (const TexelRect& r : tiles_->rects()) {
        ImageQuad q = quad;
        float x0 = q.rect.minX(), x1 = q.rect.maxX(), y0 = q.rect.minY(), y1 = q.rect.maxY();
        if (!mapAxis(x0, x1, q.uLeft, q.uRight, trim_.x, pixelWidth_, trim_.imageWidth, true, trim_.x + r.x,
                     trim_.x + r.x + r.width))
            continue;
        if (!mapAxis(y0, y1, q.vBottom, q.vTop, trim_.y, pixelHeight_, trim_.imageHeight, true, trim_.y + r.y,
                     trim_.y + r.y + r.height))
            continue;
        q.rect = Rect(x0, y0, x1 - x0, y1 - y0);
        toPage(q);
        out.push_back(q);
    }
}

bool Texture::opaqueOver(const ImageQuad& quad, const Rect& box) const {
    settled();
    const Rect& r = quad.rect;
    if (!tiles_ || r.size.width <= 0 || r.size.height <= 0) return false;
    if (box.minX() < r.minX() || box.maxX() > r.maxX() || box.minY() < r.minY() || box.maxY() > r.maxY()) return false;
    // Quad coordinates to stored texels (rows top first).
    auto texelX = [&](float x) {
        return (quad.uLeft + (x - r.minX()) / r.size.width * (quad.uRight - quad.uLeft)) * float(trim_.imageWidth) -
               float(trim_.x);
    };
    auto texelY = [&](float y) {
        return (quad.vBottom + (y - r.minY()) / r.size.height * (quad.vTop - quad.vBottom)) * float(trim_.imageHeight) -
               float(trim_.y);
    };
    const float ax = texelX(box.minX()), bx = texelX(box.maxX()), ay = texelY(box.minY()), by = texelY(box.maxY());
    return tiles_->opaqueOver(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
}

}  // namespace engine
