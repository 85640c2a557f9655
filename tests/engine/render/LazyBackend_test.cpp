// A backend started at the first draw: textures made before it keep their pixels until then, and a
// cache that lets go of loaded pixels finds the same ones again when they are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "render/Atlas.h"
#include "render/Backends.h"
#include "render/ImageReserve.h"
#include "render/LazyBackend.h"
#include "render/PngWriter.h"
#include "render/Renderer.h"
#include "scene/Director.h"

using namespace engine;

namespace {

// Counts like the null backend and keeps the pixels of every texture made on it.
class Recorder final : public RenderBackend {
public:
    explicit Recorder(std::vector<std::vector<uint8_t>>* uploads) : uploads_(uploads), null_(makeNullBackend()) {}
    const char* name() const override { return "recorder"; }
    uint32_t createTexture(int w, int h, const uint8_t* rgba) override {
        uploads_->push_back(rgba ? std::vector<uint8_t>(rgba, rgba + size_t(w) * size_t(h) * 4)
                                 : std::vector<uint8_t>{});
        return null_->createTexture(w, h, rgba);
    }
    void destroyTexture(uint32_t) override {}
    void beginTarget(uint32_t, int, int, Size) override {}
    void clear(Color4F) override {}
    void drawQuads(const QuadCommand*, size_t) override {}
    void endTarget() override {}
    bool readPixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }

private:
    std::vector<std::vector<uint8_t>>* uploads_;
    std::unique_ptr<RenderBackend> null_;
};

class LazyBackendTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override {
        Director::reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // The director draws through a lazy backend whose start makes a recorder (or fails, when `fails`).
    LazyBackend& useLazy(bool fails = false) {
        auto lazy = std::make_unique<LazyBackend>(
            [this, fails](std::string* why) -> std::unique_ptr<RenderBackend> {
                ++starts;
                if (fails) {
                    *why = "no display";
                    return nullptr;
                }
                return std::make_unique<Recorder>(&uploads);
            },
            [this](const std::string& why) { fallbacks.push_back(why); });
        LazyBackend& backend = *lazy;
        Director::get().setRenderer(std::make_unique<Renderer>(std::move(lazy)));
        return backend;
    }
    TextureCache& cache() { return Director::get().renderer().textures(); }

    int starts = 0;
    std::vector<std::string> fallbacks;
    std::vector<std::vector<uint8_t>> uploads;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(LazyBackendTest, StartsAtTheFirstDrawWithTheTexturesMadeBefore) {
    LazyBackend& backend = useLazy();
    const std::vector<uint8_t> red{255, 0, 0, 255, 128, 0, 0, 128};
    TexturePtr before = cache().create(2, 1, red.data(), "");
    TexturePtr target = cache().create(4, 4, nullptr, "");
    EXPECT_EQ(cache().bytesInUse(), 8u + 64u);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(backend.defersUploads());

    EXPECT_NE(before->handle(), 0u);
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0], red);  // the pixels given, kept until now
    EXPECT_NE(target->handle(), 0u);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_TRUE(uploads[1].empty());  // a render target has none
    EXPECT_NE(target->handle(), before->handle());

    // Once started, textures upload when made, and nothing starts it again.
    TexturePtr after = cache().create(1, 1, red.data(), "");
    EXPECT_EQ(uploads.size(), 3u);
    EXPECT_FALSE(backend.defersUploads());
    EXPECT_TRUE(backend.start());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(fallbacks.empty());
}

TEST_F(LazyBackendTest, NoGlAtTheFirstDrawFallsBackOnceToTheNullBackend) {
    LazyBackend& backend = useLazy(true);
    TexturePtr texture = cache().create(3, 3, nullptr, "");
    EXPECT_TRUE(fallbacks.empty());
    EXPECT_NE(texture->handle(), 0u);  // the null backend's
    EXPECT_STREQ(backend.name(), "null");
    EXPECT_FALSE(backend.start());
    cache().create(2, 2, nullptr, "")->handle();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fallbacks, std::vector<std::string>{"no display"});
}

TEST_F(LazyBackendTest, PixelsLetGoOfAreTheSameWhenDrawn) {
    dir = std::filesystem::temp_directory_path() / ("bride_lazy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // One image too large for a page, one small one for a page, each in a transparent margin.
    for (auto [name, w, h] : {std::tuple{"big.png", 700, 40}, std::tuple{"small.png", 50, 30}}) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
        for (int y = 2; y < h - 2; ++y)
            for (int x = 3; x < w - 3; ++x)
                for (int c = 0; c < 4; ++c)
                    px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t(x * 7 + y + c * 50);
        ASSERT_TRUE(writePng((dir / name).string(), w, h, px));
    }
    // Drawn while the reserve still holds the pixels, after it let go of them, and with pixels kept.
    std::map<std::string, std::vector<std::vector<uint8_t>>> drawn;
    for (const char* how : {"kept", "reserve", "file"}) {
        Director::reset();
        imageReserve().clear();
        uploads.clear();
        ASSERT_TRUE(Director::get().files().setAssetRoot(dir.string()));
        useLazy();
        cache().setDecodeAgainOnDraw(std::string(how) != "kept");
        TexturePtr big = cache().get("big.png"), small = cache().get("small.png");
        cache().finishLoads();
        EXPECT_GT(big->storedWidth(), TextureCache::kPackedSide);
        if (std::string(how) == "file") imageReserve().clear();
        EXPECT_NE(big->handle(), 0u);
        EXPECT_NE(small->handle(), 0u);
        EXPECT_NE(small->page(), nullptr);
        drawn[how] = uploads;
    }
    ASSERT_EQ(drawn["kept"].size(), 2u);  // the big image and the small one's page
    EXPECT_EQ(drawn["reserve"], drawn["kept"]);
    EXPECT_EQ(drawn["file"], drawn["kept"]);
}

TEST_F(LazyBackendTest, APagePackedBeforeTheStartWaitsForItsFirstDraw) {
    dir = std::filesystem::temp_directory_path() / ("bride_lazy_page_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> px(size_t(20) * 10 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 13 + 255 * (i % 4 == 3));
    ASSERT_TRUE(writePng((dir / "a.png").string(), 20, 10, px));
    ASSERT_TRUE(writePng((dir / "b.png").string(), 10, 20, px));
    std::vector<std::vector<uint8_t>> drawn[2];
    for (bool lazy : {false, true}) {
        Director::reset();
        imageReserve().clear();
        uploads.clear();
        starts = 0;
        ASSERT_TRUE(Director::get().files().setAssetRoot(dir.string()));
        LazyBackend& backend = useLazy();
        if (!lazy) backend.start();
        cache().setDecodeAgainOnDraw(true);
        TexturePtr a = cache().get("a.png"), b = cache().get("b.png");
        // Mapping a quad is what drawing into a render target does first: the images go on a page.
        ImageQuad quad{Rect(0, 0, 20, 10)};
        ASSERT_TRUE(a->mapQuad(quad, blend::premultiplied));
        ASSERT_NE(a->page(), nullptr);
        EXPECT_EQ(a->page(), b->page());
        EXPECT_EQ(starts, 1 - int(lazy));
        EXPECT_EQ(uploads.empty(), lazy);  // no pixels wait for the page meanwhile
        EXPECT_EQ(cache().bytesInUse(), a->page()->bytes());
        EXPECT_NE(b->handle(), 0u);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(cache().bytesInUse(), a->page()->bytes());
        drawn[lazy] = uploads;
    }
    ASSERT_EQ(drawn[0].size(), 1u);
    EXPECT_EQ(drawn[1], drawn[0]);
}
