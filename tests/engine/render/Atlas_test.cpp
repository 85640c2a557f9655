// Atlas pages: where the packer puts boxes, which images the cache packs together and when it lets a
// page go, and that sampling an image on a page gives the pixels its own texture gave.
#include "render/Atlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "LeastDrawCalls.h"
#include "engine/render/RenderTestSupport.h"
#include "render/PngWriter.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

struct Placed {
    int page, x, y, w, h;
};

std::vector<Placed> placed(const std::vector<AtlasBox>& boxes, const AtlasLayout& layout) {
    std::vector<Placed> out;
    for (size_t i = 0; i < boxes.size(); ++i)
        out.push_back({layout.spots[i].page, layout.spots[i].x, layout.spots[i].y, boxes[i].width, boxes[i].height});
    return out;
}

}  // namespace

TEST(AtlasPacking, BoxesNeverOverlapAndPagesAreNoLargerThanWhatTheyHold) {
    struct Case {
        const char* what;
        std::vector<AtlasBox> boxes;
        int maxSide;
        size_t pages;
        double mostUnused;  // of the pages' area
    };
    std::vector<AtlasBox> mixed;
    uint32_t seed = 7;
    auto next = [&](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    for (int i = 0; i < 60; ++i) mixed.push_back({next(8, 200), next(8, 200)});
    const Case cases[] = {
        {"sixteen equal squares leave nothing unused", std::vector<AtlasBox>(16, AtlasBox{64, 64}), 2048, 1, 0.0},
        {"mixed sizes", mixed, 2048, 1, 0.08},
        {"more than one page holds", std::vector<AtlasBox>(7, AtlasBox{60, 60}), 130, 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AtlasLayout layout = packBoxes(c.boxes, c.maxSide);
        ASSERT_EQ(layout.spots.size(), c.boxes.size());
        ASSERT_EQ(layout.pages.size(), c.pages);
        const auto all = placed(c.boxes, layout);
        std::vector<double> used(layout.pages.size(), 0);
        std::vector<int> right(layout.pages.size(), 0), bottom(layout.pages.size(), 0);
        for (size_t i = 0; i < all.size(); ++i) {
            const Placed& a = all[i];
            ASSERT_LT(size_t(a.page), layout.pages.size());
            const auto page = layout.pages[size_t(a.page)];
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= page.width && a.y + a.h <= page.height) << "box " << i;
            EXPECT_LE(page.width, c.maxSide);
            EXPECT_LE(page.height, c.maxSide);
            used[size_t(a.page)] += double(a.w) * a.h;
            right[size_t(a.page)] = std::max(right[size_t(a.page)], a.x + a.w);
            bottom[size_t(a.page)] = std::max(bottom[size_t(a.page)], a.y + a.h);
            for (size_t j = 0; j < i; ++j) {
                const Placed& b = all[j];
                const bool apart =
                    a.page != b.page || a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
                EXPECT_TRUE(apart) << "boxes " << j << " and " << i << " overlap";
            }
        }
        for (size_t p = 0; p < layout.pages.size(); ++p) {
            // Only as large as what it holds.
            EXPECT_EQ(layout.pages[p].width, right[p]);
            EXPECT_EQ(layout.pages[p].height, bottom[p]);
            const double area = double(layout.pages[p].width) * layout.pages[p].height;
            if (p + 1 < layout.pages.size() || layout.pages.size() == 1) {
                EXPECT_LE(1 - used[p] / area, c.mostUnused) << "page " << p;
            }
        }
    }
}

TEST(AtlasBox, EdgesThatShowPixelsAreRepeatedOutsideARingOfTransparency) {
    // 4 × 3: an opaque top row and left column; the right column and bottom row are transparent.
    const int w = 4, h = 3;
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    auto set = [&](int x, int y, uint8_t v) {
        for (int c = 0; c < 4; ++c) px[(size_t(y) * w + size_t(x)) * 4 + size_t(c)] = v;
    };
    for (int x = 0; x < 3; ++x) set(x, 0, uint8_t(10 + x));
    set(0, 1, 20);
    const ClearEdges clear = clearEdges(px.data(), w, h);
    EXPECT_FALSE(clear.left);
    EXPECT_FALSE(clear.top);
    EXPECT_TRUE(clear.right);
    EXPECT_TRUE(clear.bottom);
    const AtlasBox box = atlasBox(w, h, clear);
    EXPECT_EQ(box.width, w + 2);
    EXPECT_EQ(box.height, h + 2);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 2);
    // In the middle of a larger page, to show that nothing is written outside the box.
    const int pw = box.width + 2, ph = box.height + 2;
    std::vector<uint8_t> page(size_t(pw) * ph * 4, 0);
    copyIntoBox(page.data(), pw, 1, 1, box, px.data(), w, h, clear);
    auto at = [&](int x, int y) { return page[(size_t(y) * pw + size_t(x)) * 4]; };
    const int x0 = 1 + box.left, y0 = 1 + box.top;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(at(x0 + x, y0 + y), px[(size_t(y) * w + size_t(x)) * 4]);
    // The top row repeated above, the left column to the left, the corner from the corner pixel.
    for (int x = 0; x < w; ++x) EXPECT_EQ(at(x0 + x, y0 - 1), at(x0 + x, y0)) << x;
    for (int y = -1; y < h; ++y) EXPECT_EQ(at(x0 - 1, y0 + y), at(x0, std::max(y0, y0 + y))) << y;
    EXPECT_EQ(at(x0 - 1, y0 - 1), 10);
    // Everything else of the page stays transparent: the box's outer ring and beyond.
    int nonZero = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) nonZero += at(x, y) != 0;
    EXPECT_EQ(nonZero, 4 /* image */ + 3 /* row above */ + 3 /* column left, corner too */);
}

namespace {

// Writes straight-alpha w × h images into a fresh asset folder.
class AtlasImages {
public:
    AtlasImages() {
        dir = std::filesystem::temp_directory_path() / ("bride_atlas_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~AtlasImages() { std::filesystem::remove_all(dir); }
    // A 40 × 40 canvas with a soft-edged 10 × 10 square of colour (r, g, b) in its middle.
    void framed(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px(40 * 40 * 4, 0);
        for (int y = 15; y < 25; ++y)
            for (int x = 15; x < 25; ++x) {
                uint8_t* p = &px[(size_t(y) * 40 + size_t(x)) * 4];
                const int edge = std::min({x - 15, y - 15, 24 - x, 24 - y});
                p[0] = r, p[1] = g, p[2] = b, p[3] = uint8_t(std::min(255, 90 + edge * 50));
            }
        ASSERT_TRUE(writePng((dir / name).string(), 40, 40, px));
    }
    // An image with no margin to cut: every pixel set by `colour` (straight RGBA).
    void whole(const std::string& name, int w, int h, const std::function<std::array<uint8_t, 4>(int, int)>& colour) {
        std::vector<uint8_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (uint8_t v : colour(x, y)) px.push_back(v);
        ASSERT_TRUE(writePng((dir / name).string(), w, h, px));
    }

    std::filesystem::path dir;
};

class AtlasCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        for (auto [name, r] : {std::pair{"a.png", 250}, {"b.png", 120}, {"c.png", 60}, {"d.png", 30}})
            images.framed(name, uint8_t(r), 40, 90);
        images.framed("a_again.png", 250, 40, 90);
        images.whole("big.png", TextureCache::kPackedSide + 1, 3, [](int x, int) {
            return std::array<uint8_t, 4>{uint8_t(x), 7, 7, 255};
        });
        ASSERT_TRUE(Director::get().files().setAssetRoot(images.dir.string()));
    }
    void TearDown() override { Director::reset(); }
    TextureCache& cache() { return Director::get().renderer().textures(); }
    static constexpr size_t kSquareBytes = 12 * 12 * 4;  // a framed image without its margin

    AtlasImages images;
};

}  // namespace

TEST_F(AtlasCacheTest, SmallImagesLoadedTogetherShareAPageThatGoesWithTheLastOfThem) {
    TexturePtr a = cache().get("a.png"), b = cache().get("b.png"), again = cache().get("a_again.png");
    TexturePtr big = cache().get("big.png");
    // Waiting for the pack: counted as their own pixels, drawn from nothing yet.
    EXPECT_EQ(cache().bytesInUse(), 3 * kSquareBytes + big->bytes());
    EXPECT_FALSE(a->page());
    EXPECT_EQ(cache().pageCount(), 0u);
    // The first draw of one of them (asking for its handle) packs them all.
    ASSERT_NE(a->handle(), 0u);
    EXPECT_EQ(cache().pageCount(), 1u);
    EXPECT_EQ(b->handle(), a->handle());
    EXPECT_NE(big->handle(), a->handle());
    EXPECT_FALSE(big->page());
    // A picture held twice under two names is on the page once; the two 12 × 12 squares fill it.
    EXPECT_EQ(again->handle(), a->handle());
    EXPECT_EQ(again->pageX(), a->pageX());
    EXPECT_EQ(again->pageY(), a->pageY());
    EXPECT_NE(b->pageX() + 100 * b->pageY(), a->pageX() + 100 * a->pageY());
    EXPECT_EQ(cache().bytesInUse(), 2 * kSquareBytes + big->bytes());
    EXPECT_EQ(a->pixelWidth() * a->pixelHeight(), 2 * 12 * 12);
    // The sprite's quad lands on its square of the page.
    ImageQuad q{Rect(0, 0, 40, 40)};
    ASSERT_TRUE(b->mapQuad(q, blend::premultiplied));
    EXPECT_FLOAT_EQ(q.rect.minX(), 14);
    EXPECT_FLOAT_EQ(q.rect.size.width, 12);
    EXPECT_FLOAT_EQ(q.uLeft * float(b->pixelWidth()), float(b->pageX()));
    EXPECT_FLOAT_EQ(q.uRight * float(b->pixelWidth()), float(b->pageX() + 12));
    EXPECT_FLOAT_EQ(q.vTop * float(b->pixelHeight()), float(b->pageY()));
    // The page stays while any image on it is held.
    cache().clear();
    a.reset(), again.reset();
    EXPECT_EQ(cache().pageCount(), 1u);
    b.reset();
    EXPECT_EQ(cache().pageCount(), 0u);
    EXPECT_EQ(cache().bytesInUse(), big->bytes());
}

TEST_F(AtlasCacheTest, ANewSceneSharesPagesWithItsOwnImagesNotWithTheSceneItReplaced) {
    Director& d = Director::get();
    auto first = Scene::create();
    for (const char* f : {"a.png", "b.png", "c.png"}) first->addChild(Sprite::create(f));
    d.runWithScene(std::move(first));
    d.tick();
    d.render();
    const uint32_t firstPage = cache().get("a.png")->handle();
    ASSERT_NE(firstPage, 0u);
    EXPECT_EQ(cache().bytesInUse(), 3 * kSquareBytes);
    // The next scene shows one image of the first one's page and a new one: the old page would be two
    // thirds unused, so the image held over joins the new one on a page of their own.
    auto next = Scene::create();
    Sprite* held = next->addChild(Sprite::create("a.png"));
    Sprite* fresh = next->addChild(Sprite::create("d.png"));
    d.replaceScene(std::move(next));
    d.tick();
    EXPECT_EQ(cache().pageCount(), 1u);
    EXPECT_NE(held->texture()->handle(), firstPage);
    EXPECT_EQ(held->texture()->handle(), fresh->texture()->handle());
    EXPECT_EQ(cache().bytesInUse(), 2 * kSquareBytes);
    // A page mostly in use stays as it is.
    auto same = Scene::create();
    same->addChild(Sprite::create("a.png"));
    same->addChild(Sprite::create("d.png"));
    const uint32_t page = held->texture()->handle();
    d.replaceScene(std::move(same));
    d.tick();
    EXPECT_EQ(cache().get("a.png")->handle(), page);
}

namespace {

class AtlasSamplingTest : public rendertest::GlSceneTest {
protected:
    // The frame of `pose` applied to a sprite of each image in turn, over a background, with the images
    // packed or each on a texture of its own.
    std::vector<uint8_t> frame(bool packed, const std::vector<std::string>& files,
                               const std::function<void(Sprite&, int)>& pose) {
        TextureCache& cache = renderer().textures();
        cache.clear();
        cache.setPacking(packed);
        Node root;
        addBackground(root);
        for (size_t i = 0; i < files.size(); ++i) pose(*root.addChild(Sprite::create(files[i])), int(i));
        renderScreen(root);
        EXPECT_EQ(cache.pageCount(), packed ? 1u : 0u);
        return screenPixels();
    }
    AtlasImages images;
};

}  // namespace

TEST_F(AtlasSamplingTest, AnImageOnAPageSamplesAsOnItsOwnTextureUpToItsEdges) {
    if (!startGl(240, 200)) return;
    // Pictures that show pixels on every edge (with neighbours of very different colours on the page),
    // one whose last column is transparent, and soft shapes cut from transparent margins.
    images.whole("checks.png", 5, 4, [](int x, int y) {
        return (x + y) % 2 ? std::array<uint8_t, 4>{255, 0, 255, 255} : std::array<uint8_t, 4>{0, 255, 0, 200};
    });
    images.whole("stripes.png", 6, 3, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(40 * y), 0, uint8_t(40 * x), 255};
    });
    images.whole("open_right.png", 4, 4, [](int x, int) {
        return x == 3 ? std::array<uint8_t, 4>{0, 0, 0, 0} : std::array<uint8_t, 4>{255, 255, 0, 255};
    });
    images.framed("soft_red.png", 255, 0, 0);
    images.framed("soft_blue.png", 0, 0, 255);
    ASSERT_TRUE(Director::get().files().setAssetRoot(images.dir.string()));
    const std::vector<std::string> files{"checks.png", "stripes.png", "open_right.png", "soft_red.png",
                                         "soft_blue.png"};
    // Enlarged, so that the filter reaches half a texel past each edge, and moved off the pixel grid or
    // turned; and one drawn texel on pixel.
    struct Pose {
        const char* what;
        bool exact;
        std::function<void(Sprite&, int)> apply;
    } poses[] = {
        {"texel on pixel", true,
         [](Sprite& s, int i) {
             s.setAnchorPoint({0, 0}), s.setPosition(10.0f + 45 * i, 100);
         }},
        {"enlarged between pixels", false,
         [](Sprite& s, int i) { s.setPosition(25.3f + 46 * i, 60.6f), s.setScale(i < 3 ? 7.3f : 2.1f); }},
        {"enlarged and turned", false,
         [](Sprite& s, int i) {
             s.setPosition(24.5f + 46 * i, 140.2f), s.setScale(i < 3 ? 6.1f : 1.9f), s.setRotation(23.0f + 9 * i);
         }},
    };
    for (const Pose& p : poses) {
        const auto own = frame(false, files, p.apply), packed = frame(true, files, p.apply);
        ASSERT_EQ(own.size(), packed.size());
        size_t differing = 0, first = 0;
        int largest = 0;
        for (size_t i = 0; i < own.size(); i += 4) {
            int worst = 0;
            for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(own[i + c]) - int(packed[i + c])));
            if (worst > 0 && differing++ == 0) first = i / 4;
            largest = std::max(largest, worst);
        }
        SCOPED_TRACE("first difference at (" + std::to_string(first % size_t(width_)) + ", " +
                     std::to_string(first / size_t(width_)) + ")");
        // A neighbour sampled across an edge would differ by far more than the filter's rounding.
        if (p.exact) {
            EXPECT_EQ(differing, 0u) << p.what;
        } else {
            EXPECT_LE(largest, 1) << p.what;
            EXPECT_LE(differing, own.size() / 4 / 500) << p.what;
        }
    }
}

TEST(AtlasBatching, QuadsOfImagesOnOnePageAreOneDrawCallAndTheLeastFigureCountsLayers) {
    Renderer renderer(makeNullBackend());
    auto page = std::make_shared<AtlasPage>(&renderer.backend(), 64, 32, nullptr);
    auto onPage = [&](int x) {
        auto t = std::make_shared<Texture>(nullptr, 32, 32, nullptr, "", TrimRect{0, 0, 32, 32});
        t->placeOnPage(page, x, 0);
        return t;
    };
    const TexturePtr left = onPage(0), right = onPage(32);
    const TexturePtr alone = renderer.textures().create(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255).data(), "");
    using rendertest::quad;
    struct Case {
        const char* what;
        std::vector<QuadCommand> quads;
        uint64_t drawCalls;
        size_t least;
    } cases[] = {
        {"two images of a page, overlapping in turn",
         {quad(0, 0, 10, 10, left), quad(5, 5, 10, 10, right), quad(8, 8, 10, 10, left)},
         1,
         1},
        {"a texture of its own between them, overlapping both",
         {quad(0, 0, 10, 10, left), quad(5, 5, 10, 10, alone), quad(8, 8, 10, 10, right)},
         3,
         3},
        // The page's quads go to one call if the lone texture's quad, which only the last one overlaps,
        // is drawn first: the renderer joins batches only backwards and needs three.
        {"one that could be drawn first",
         {quad(0, 0, 10, 10, left), quad(50, 0, 10, 10, alone), quad(55, 5, 10, 10, right)},
         3,
         2},
        {"apart, in turn", {quad(0, 0, 10, 10, left), quad(20, 0, 10, 10, alone), quad(40, 0, 10, 10, right)}, 2, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bench::leastDrawCalls(c.quads), c.least);
        RenderQueue queue;
        for (QuadCommand& q : c.quads) queue.push(q);
        const uint64_t before = renderer.backend().stats().drawCalls;
        renderer.drawQueue(queue);
        EXPECT_EQ(renderer.backend().stats().drawCalls - before, c.drawCalls);
    }
}
