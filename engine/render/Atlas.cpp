/*
 * Turns small images into boxes, arranges the boxes on pages and keeps each finished page as a GPU
 * texture. An image passes through clearEdges, atlasBox, packBoxes and copyIntoBox, and the filled
 * buffer then goes to an AtlasPage. The same ClearEdges must be given to atlasBox and copyIntoBox,
 * since one reserves the margin that the other writes into. A page holds its backend by plain
 * pointer and relies on two weak lifetimes, one for the backend and one for its context, to know
 * when that pointer and its handle still mean something.
 */
#include "render/Atlas.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <numeric>

#include "render/RenderBackend.h"

namespace engine {

AtlasPage::AtlasPage(RenderBackend* backend, int width, int height, const uint8_t* premultipliedRgba)
    : backend_(backend), width_(width), height_(height) {
    // With a null backend this stays empty and so counts as expired: the page is never lost and
    // rebuild makes no texture.
    if (backend_) backendAlive_ = backend_->lifetime();
    if (backend_ && backend_->defersUploads()) {
        // Both flags together make lost() true, so the page gets composed later, while onGpu()
        // still counts its bytes. The pixels passed in are not kept.
        dropped_ = awaitsUpload_ = true;
        contextAlive_ = backend_->contextLifetime();
        backend_->notePictureChange();
        return;
    }
    rebuild(premultipliedRgba);
}

AtlasPage::~AtlasPage() { drop(); }

bool AtlasPage::lost() const { return !backendAlive_.expired() && (dropped_ || contextAlive_.expired()); }

void AtlasPage::drop() {
    // A handle from a lost context names nothing in the next one, so it is only forgotten. The
    // context's lifetime is the sole guard on backend_ here, so it must not outlast the backend.
    if (handle_ != 0 && !contextAlive_.expired()) backend_->destroyTexture(handle_);
    handle_ = 0;
    dropped_ = true;
    awaitsUpload_ = false;
}

// Overwrites handle_ without destroying what it named, so the page must be new, dropped or lost
// when this is called.
void AtlasPage::rebuild(const uint8_t* premultipliedRgba) {
    dropped_ = awaitsUpload_ = false;
    if (backendAlive_.expired()) return;
    contextAlive_ = backend_->contextLifetime();
    handle_ = backend_->createTexture(width_, height_, premultipliedRgba);
    backend_->notePictureChange();
}

ClearEdges clearEdges(const uint8_t* rgba, int width, int height) {
    // Widened to size_t before multiplying, so that a large image does not overflow int. Alpha is
    // the fourth byte of a pixel.
    auto alphaAt = [&](int x, int y) { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; };
    auto clearRow = [&](int y) {
        for (int x = 0; x < width; ++x)
            if (alphaAt(x, y) != 0) return false;
        return true;
    };
    auto clearColumn = [&](int x) {
        for (int y = 0; y < height; ++y)
            if (alphaAt(x, y) != 0) return false;
        return true;
    };
    // Must come before the calls below, which would read column or row -1 of an empty image.
    if (width <= 0 || height <= 0) return {true, true, true, true};
    return {clearColumn(0), clearColumn(width - 1), clearRow(0), clearRow(height - 1)};
}

AtlasBox atlasBox(int width, int height, ClearEdges clear) {
    // A 30x20 image that is clear only along its top gets l = r = b = 2 and t = 0: a 34x22 box
    // with its pixels starting at (2, 0).
    const int l = clear.left ? 0 : 2, r = clear.right ? 0 : 2, t = clear.top ? 0 : 2, b = clear.bottom ? 0 : 2;
    return {width + l + r, height + t + b, l, t};
}

namespace {

struct Free {
    int x, y, w, h;
    // Shared borders count as inside, so two equal rectangles contain each other; the pruning in
    // packInto has to break that tie.
    bool contains(const Free& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

struct Trial {
    AtlasLayout layout;
    double area = 0;
};

// Maximal free rectangles: each box goes to the lowest, then leftmost, place it fits, and every free
// rectangle it overlaps is split into what is left around it.
Trial packInto(const std::vector<AtlasBox>& boxes, const std::vector<size_t>& order, int width, int maxSide) {
    Trial t;
    // Boxes are placed in sorted order but recorded under their original index, so every slot must
    // exist beforehand.
    t.layout.spots.resize(boxes.size());
    std::vector<Free> free;
    int usedW = 0, usedH = 0;
    auto openPage = [&] { free.assign(1, Free{0, 0, width, maxSide}); };
    auto closePage = [&] {
        t.layout.pages.push_back({usedW, usedH});
        t.area += double(usedW) * usedH;
        usedW = usedH = 0;
    };
    openPage();
    for (size_t i : order) {
        const AtlasBox& b = boxes[i];
        // With the box's height fixed, comparing bottom edges compares y: of free places at (0,
        // 10) and (20, 0), the second wins. The result is a copy because the free list changes
        // afterwards.
        auto place = [&] {
            const Free* best = nullptr;
            for (const Free& f : free)
                if (b.width <= f.w && b.height <= f.h &&
                    (!best || f.y + b.height < best->y + b.height || (f.y == best->y && f.x < best->x)))
                    best = &f;
            return best ? std::optional<Free>(Free{best->x, best->y, b.width, b.height}) : std::nullopt;
        };
        std::optional<Free> spot = place();
        // Closed pages are not tried again. The fresh page has to take the box, as the dereference
        // below relies on it: width is at least the widest box, and callers keep heights within
        // maxSide.
        if (!spot) {
            closePage();
            openPage();
            spot = place();
        }
        const Free r = *spot;
        // A page is added to the list only on closing, so the list's size is the index of the open
        // one.
        t.layout.spots[i] = {int(t.layout.pages.size()), r.x, r.y};
        usedW = std::max(usedW, r.x + r.w), usedH = std::max(usedH, r.y + r.h);
        // Rectangles untouched by the box stay as they were; of the pieces split off, those inside another
        // free rectangle go (an untouched one cannot lie inside a piece: it would lie inside the piece's
        // whole, which was kept only because nothing held it).
        std::vector<Free> pieces;
        // Compacts the list in place; kept never passes the element being read, so nothing unread
        // is overwritten.
        size_t kept = 0;
        for (const Free& f : free) {
            if (r.x >= f.x + f.w || r.x + r.w <= f.x || r.y >= f.y + f.h || r.y + r.h <= f.y) {
                free[kept++] = f;
                continue;
            }
            // Pieces span the full height or width of the old rectangle and may overlap. A 30x20
            // box at the corner of a free 100x100 leaves (30, 0, 70, 100) and (0, 20, 100, 80).
            if (r.x > f.x) pieces.push_back({f.x, f.y, r.x - f.x, f.h});
            if (r.x + r.w < f.x + f.w) pieces.push_back({r.x + r.w, f.y, f.x + f.w - r.x - r.w, f.h});
            if (r.y > f.y) pieces.push_back({f.x, f.y, f.w, r.y - f.y});
            if (r.y + r.h < f.y + f.h) pieces.push_back({f.x, r.y + r.h, f.w, f.y + f.h - r.y - r.h});
        }
        free.resize(kept);
        for (size_t a = 0; a < pieces.size(); ++a) {
            bool inside = std::any_of(free.begin(), free.begin() + long(kept),
                                      [&](const Free& f) { return f.contains(pieces[a]); });
            // Of identical pieces the first stays: a later one is dropped because c < a, so they
            // cannot eliminate each other.
            for (size_t c = 0; c < pieces.size() && !inside; ++c)
                inside = c != a && pieces[c].contains(pieces[a]) && (!pieces[a].contains(pieces[c]) || c < a);
            if (!inside) free.push_back(pieces[a]);
        }
    }
    closePage();
    return t;
}

}  // namespace

AtlasLayout packBoxes(const std::vector<AtlasBox>& boxes, int maxSide) {
    if (boxes.empty()) return {};
    int widest = 0;
    double total = 0;
    for (const AtlasBox& b : boxes) widest = std::max(widest, b.width), total += double(b.width) * b.height;
    // Page widths from the widest box to twice a square's side (or maxSide), in steps of about 8 %, and
    // boxes taken tallest, widest or largest first: whichever leaves the least unused area.
    const int last = std::min(maxSide, std::max(widest, int(2 * std::sqrt(total)) + 1));
    using Before = bool (*)(const AtlasBox&, const AtlasBox&);
    const Before orders[] = {
        [](const AtlasBox& a, const AtlasBox& b) {
            return a.height != b.height ? a.height > b.height : a.width > b.width;
        },
        [](const AtlasBox& a, const AtlasBox& b) {
            return a.width != b.width ? a.width > b.width : a.height > b.height;
        },
        [](const AtlasBox& a, const AtlasBox& b) { return a.width * a.height > b.width * b.height; },
    };
    Trial best;
    bool have = false;
    for (Before before : orders) {
        std::vector<size_t> order(boxes.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // Stable, so boxes that compare equal keep their input order and the same input gives the
        // same layout.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return before(boxes[a], boxes[b]); });
        // The w + 1 keeps narrow widths moving: 10 * 1.08 truncates back to 10, so 11 comes next,
        // whereas 100 goes to 108.
        for (int w = widest; w <= last; w = std::max(w + 1, int(w * 1.08))) {
            Trial t = packInto(boxes, order, w, maxSide);
            // Fewer pages win before area is considered. The boxes cover the same area in every
            // trial, so the smallest page area also wastes least; on a tie the earlier trial
            // stays.
            if (!have || t.layout.pages.size() < best.layout.pages.size() ||
                (t.layout.pages.size() == best.layout.pages.size() && t.area < best.area)) {
                best = std::move(t);
                have = true;
            }
        }
    }
    return best.layout;
}

void copyIntoBox(uint8_t* page, int pageWidth, int boxX, int boxY, const AtlasBox& box, const uint8_t* rgba, int width,
                 int height, ClearEdges clear) {
    const int x0 = boxX + box.left, y0 = boxY + box.top;
    auto at = [&](int x, int y) { return page + (size_t(y) * size_t(pageWidth) + size_t(x)) * 4; };
    const size_t rowBytes = size_t(width) * 4;
    // The image goes in first because the edge copies below read from the page, not from the
    // source.
    for (int y = 0; y < height; ++y) std::memcpy(at(x0, y0 + y), rgba + size_t(y) * rowBytes, rowBytes);
    // Edges that show pixels are repeated one texel out, corners where two such edges meet too.
    if (!clear.top) std::memcpy(at(x0, y0 - 1), at(x0, y0), rowBytes);
    if (!clear.bottom) std::memcpy(at(x0, y0 + height), at(x0, y0 + height - 1), rowBytes);
    // Includes the rows just copied above and below, which is what fills the corners. With y0 = 5,
    // height 4 and neither edge clear, rows 4 to 9 are widened.
    const int fromY = clear.top ? y0 : y0 - 1, toY = clear.bottom ? y0 + height : y0 + height + 1;
    for (int y = fromY; y < toY; ++y) {
        if (!clear.left) std::memcpy(at(x0 - 1, y), at(x0, y), 4);
        if (!clear.right) std::memcpy(at(x0 + width, y), at(x0 + width - 1, y), 4);
    }
}

}  // namespace engine
