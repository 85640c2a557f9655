#pragma once
// Atlas pages: small images of a scene packed side by side into one GPU texture, so that quads of
// different images can go to the GPU in one draw call.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RenderBackend;

// One page on the GPU; freed when the last texture on it lets go.
class AtlasPage {
public:
    AtlasPage(RenderBackend* backend, int width, int height, const uint8_t* premultipliedRgba);
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t handle() const { return handle_; }
    size_t bytes() const { return size_t(width_) * size_t(height_) * 4; }

    // Whether its GPU copy is gone (let go, or its context lost) while the backend is still there: the
    // texture cache composes it again from the images on it.
    bool lost() const;
    // Whether it takes texture memory: not lost, or made while the backend waited to start (composed
    // again from its images at its first draw, so that none of its pixels wait in memory meanwhile).
    bool onGpu() const { return !lost() || awaitsUpload_; }
    // Lets go of the GPU copy.
    void drop();
    // Takes `premultipliedRgba` as its pixels again.
    void rebuild(const uint8_t* premultipliedRgba);

private:
    RenderBackend* backend_;
    std::weak_ptr<const void> backendAlive_, contextAlive_;
    bool dropped_ = false, awaitsUpload_ = false;
    int width_, height_;
    uint32_t handle_ = 0;
};

// Which edges of an image's stored pixels are fully transparent. Smooth sampling next to such an edge
// needs only a transparent neighbour; next to any other edge it needs a copy of the edge (what
// clamp-to-edge sampling of the image's own texture would read).
struct ClearEdges {
    bool left = false, right = false, top = false, bottom = false;
};
ClearEdges clearEdges(const uint8_t* premultipliedRgba, int width, int height);

// The room an image takes on a page: its pixels, and on each edge that shows pixels one texel repeating
// the edge and one transparent texel beyond it. So the outer ring of every box is transparent, and every
// texel next to a box is either its own copied edge or transparent, as sampling the image alone reads.
struct AtlasBox {
    int width = 0, height = 0;  // with the margins
    int left = 0, top = 0;      // where the image's pixels start in the box
};
AtlasBox atlasBox(int width, int height, ClearEdges clear);

// Where each box goes: page index and top-left corner on it, and each page's size.
struct AtlasLayout {
    struct Spot {
        int page = 0, x = 0, y = 0;
    };
    struct PageSize {
        int width = 0, height = 0;
    };
    std::vector<Spot> spots;  // one per box, in the boxes' order
    std::vector<PageSize> pages;
};
// Packs boxes (each no larger than maxSide), tallest first, each at the lowest free place, choosing the
// page width that leaves the least unused area; pages are only as large as what they hold.
AtlasLayout packBoxes(const std::vector<AtlasBox>& boxes, int maxSide);

// Copies an image into its box on a page buffer (rows top first, `pageWidth` wide), writing the copied
// edges; the rest of the box must already be transparent.
void copyIntoBox(uint8_t* page, int pageWidth, int boxX, int boxY, const AtlasBox& box, const uint8_t* rgba, int width,
                 int height, ClearEdges clear);

}  // namespace engine
