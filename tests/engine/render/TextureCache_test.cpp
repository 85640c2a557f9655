// Loading images by asset name: reuse, memory figures and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/Log.h"
#include "render/Atlas.h"
#include "render/DecodeScratch.h"
#include "render/PngWriter.h"
#include "render/ImageDecode.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        dir = std::filesystem::temp_directory_path() / ("bride_cache_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> px(size_t(3) * 2 * 4, 255);
        ASSERT_TRUE(writePng((dir / "good.png").string(), 3, 2, px));
        // 300 × 240 and 60 × 60, each with a 10 × 10 square in a transparent margin.
        for (auto [name, w, h] : {std::tuple{"wide.png", 300, 240}, std::tuple{"square.png", 60, 60}}) {
            std::vector<uint8_t> framed(size_t(w) * size_t(h) * 4, 0);
            for (int y = 20; y < 30; ++y)
                for (int x = 30; x < 40; ++x) framed[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = 255;
            ASSERT_TRUE(writePng((dir / name).string(), w, h, framed));
        }
        std::ifstream in(dir / "good.png", std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Damaged: the picture data is cut off half way.
        std::ofstream(dir / "damaged.png", std::ios::binary).write(bytes.data(), long(bytes.size() / 2));
        // Scrambled: every chunk whole, the header good, the compressed pixels not a stream at all.
        const size_t data = std::string_view(bytes.data(), bytes.size()).find("IDAT") + 4;
        ASSERT_LT(data, bytes.size());
        const size_t length = size_t(uint8_t(bytes[data - 8])) << 24 | size_t(uint8_t(bytes[data - 7])) << 16 |
                              size_t(uint8_t(bytes[data - 6])) << 8 | size_t(uint8_t(bytes[data - 5]));
        std::fill(bytes.begin() + long(data) + 2, bytes.begin() + long(data + length), char(0xff));
        std::ofstream(dir / "scrambled.png", std::ios::binary).write(bytes.data(), long(bytes.size()));
        ASSERT_TRUE(Director::get().files().setAssetRoot(dir.string()));
    }
    void TearDown() override {
        Director::reset();
        std::filesystem::remove_all(dir);
    }
    TextureCache& cache() { return Director::get().renderer().textures(); }

    std::filesystem::path dir;
};

size_t linesNaming(const LogCapture& log, const std::string& file) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.find(file) != std::string::npos;
    return n;
}

}  // namespace

TEST_F(TextureCacheTest, LoadsOnceAndCountsMemory) {
    TexturePtr first = cache().get("good.png");
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(first->height(), 2);
    EXPECT_EQ(first->file(), "good.png");
    EXPECT_EQ(cache().get("good.png"), first);
    EXPECT_EQ(cache().bytesInUse(), 3u * 2 * 4);
    TexturePtr generated = cache().create(10, 10, nullptr, "");
    EXPECT_EQ(cache().bytesInUse(), 3u * 2 * 4 + 400);
    generated.reset();
    EXPECT_EQ(cache().bytesInUse(), 3u * 2 * 4);
}

TEST_F(TextureCacheTest, BadImagesGiveAnEmptyTextureAndOneLogLine) {
    // A file whose header reads keeps the size it declares (its sprites were laid out by it while it
    // decoded); the others are 0 × 0.
    for (auto [file, size] : {std::pair{"damaged.png", 0}, {"missing.png", 0}, {"scrambled.png", 3}}) {
        LogCapture log;
        TexturePtr t = cache().get(file);
        ASSERT_NE(t, nullptr) << file;
        EXPECT_EQ(t->width(), size) << file;
        EXPECT_EQ(t->height(), size * 2 / 3) << file;
        EXPECT_EQ(t->handle(), 0u) << file;
        EXPECT_EQ(t->bytes(), 0u) << file;
        // Asked again: the same empty texture, and no second report.
        EXPECT_EQ(cache().get(file), t) << file;
        EXPECT_EQ(linesNaming(log, file), 1u) << file;
    }
}

TEST_F(TextureCacheTest, StrictAssetsRecordTheBadImageByTheEndOfTheFrame) {
    Director::get().files().setStrict(true);
    LogCapture quiet;
    Director::get().runWithScene(Scene::create());
    cache().get("damaged.png");
    cache().get("scrambled.png");
    Director::get().tick();
    const auto& errors = Director::get().files().errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("damaged.png"), std::string::npos);
    EXPECT_NE(errors[1].find("scrambled.png"), std::string::npos);
    EXPECT_NE(errors[1].find("does not decode"), std::string::npos);
}

TEST_F(TextureCacheTest, APngDecodesWhileTheFrameGoesOn) {
    Director::get().runWithScene(Scene::create());
    TexturePtr wide = cache().get("wide.png"), square = cache().get("square.png");
    // The size is known at once; the pixels come by the frame's end, or when something needs them.
    EXPECT_EQ(wide->width(), 300);
    EXPECT_EQ(wide->height(), 240);
    EXPECT_TRUE(wide->loading());
    EXPECT_TRUE(square->loading());
    EXPECT_EQ(square->storedWidth(), 12);
    EXPECT_FALSE(square->loading());
    Director::get().tick();
    EXPECT_FALSE(wide->loading());
    EXPECT_EQ(wide->storedWidth(), 12);
    EXPECT_EQ(wide->trimRect().x, 29);
}

TEST_F(TextureCacheTest, WherePixelsWaitOnlyInTheReserveFewDecodesRunAhead) {
    Director::get().runWithScene(Scene::create());
    const int files = int(TextureCache::decodesAhead()) + 4;
    for (int i = 0; i < files; ++i)
        std::filesystem::copy_file(dir / "wide.png", dir / ("copy" + std::to_string(i) + ".png"));
    for (bool decodeAgain : {false, true}) {
        cache().clear();
        cache().setDecodeAgainOnDraw(decodeAgain);
        std::vector<TexturePtr> loaded;
        for (int i = 0; i < files; ++i) loaded.push_back(cache().get("copy" + std::to_string(i) + ".png"));
        // Kept for an upload, every decode may wait for the frame's end; else the oldest are settled first.
        const size_t ahead = decodeAgain ? TextureCache::decodesAhead() : loaded.size();
        for (size_t i = 0; i < loaded.size(); ++i)
            EXPECT_EQ(loaded[i]->loading(), i + ahead >= loaded.size()) << i << (decodeAgain ? " again" : "");
        cache().finishLoads();
        for (const TexturePtr& t : loaded) EXPECT_EQ(t->storedWidth(), 12);
    }
}

TEST_F(TextureCacheTest, StoresOnlyTheVisiblePartOfEachImage) {
    TexturePtr t = cache().get("wide.png");
    EXPECT_EQ(t->width(), 300);
    EXPECT_EQ(t->height(), 240);
    EXPECT_EQ(t->storedWidth(), 12);
    EXPECT_EQ(t->storedHeight(), 12);
    EXPECT_EQ(t->trimRect().x, 29);
    EXPECT_EQ(t->trimRect().y, 240 - 31);  // the writer takes rows bottom first
    EXPECT_EQ(cache().bytesInUse(), 12u * 12 * 4);
    // Turned off (to compare shots), files load whole.
    cache().clear();
    t.reset();
    cache().setTrimming(false);
    EXPECT_EQ(cache().get("wide.png")->bytes(), 300u * 240 * 4);
}

TEST_F(TextureCacheTest, AReplacedSceneLetsGoOfWhatOnlyItShowed) {
    LogCapture quiet;
    Director& d = Director::get();
    auto first = Scene::create();
    first->addChild(Sprite::create("wide.png"));
    first->addChild(Sprite::create("square.png"));
    first->addChild(Sprite::create("missing.png"));
    d.runWithScene(std::move(first));
    d.tick();
    const Texture* shared = cache().get("square.png").get();
    const size_t both = cache().bytesInUse();
    ASSERT_GT(decodeScratchBytes(), 0u);
    // The next scene shows one of the two; the other goes when the first scene does.
    auto next = Scene::create();
    next->addChild(Sprite::create("square.png"));
    d.replaceScene(std::move(next));
    d.tick();
    EXPECT_EQ(cache().bytesInUse(), both - 12u * 12 * 4);
    EXPECT_EQ(cache().get("square.png").get(), shared);
    EXPECT_EQ(decodeScratchBytes(), 0u);
    // A bad file stays known: it is not reported a second time.
    Director::get().files().setStrict(true);
    cache().get("missing.png");
    EXPECT_TRUE(Director::get().files().errors().empty());
}

// A new GL context leaves every handle dead; a trim lets go of what the last frame did not draw. Either way
// each texture is made again, with a handle of the new context, as it is next drawn.
TEST_F(TextureCacheTest, ANewContextOrATrimMakesTexturesAgainAsTheyAreDrawn) {
    std::vector<uint8_t> wide(size_t(600) * 4 * 4, 255);  // past the packed side: a texture of its own
    ASSERT_TRUE(writePng((dir / "big.png").string(), 600, 4, wide));
    TexturePtr big = cache().get("big.png"), a = cache().get("good.png"), b = cache().get("square.png");
    const std::vector<uint8_t> px(2 * 2 * 4, 200);
    TexturePtr made = cache().create(2, 2, px.data(), ""), target = cache().create(4, 4, nullptr, "");
    const std::vector<TexturePtr> all = {big, a, b, made, target};
    std::vector<uint32_t> before;
    for (const TexturePtr& t : all) before.push_back(t->handle());
    ASSERT_NE(a->page(), nullptr);
    ASSERT_EQ(a->page(), b->page());
    ASSERT_EQ(big->page(), nullptr);
    const size_t bytes = cache().bytesInUse();

    ASSERT_TRUE(Director::get().renderer().restoreContext(nullptr));
    EXPECT_EQ(cache().bytesInUse(), 0u) << "nothing is on the new context yet";
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_NE(all[i]->handle(), 0u) << i;
        EXPECT_NE(all[i]->handle(), before[i]) << i << ": a handle of the lost context";
    }
    EXPECT_EQ(a->handle(), b->handle()) << "one page, made again once";
    EXPECT_EQ(cache().bytesInUse(), bytes);

    // Only the big image drawn in the last frame: the rest goes, but the render target's painting.
    cache().startFrame();
    big->handle();
    cache().trim(true);
    EXPECT_EQ(cache().bytesInUse(), big->bytes() + target->bytes());
    const uint32_t targetHandle = target->handle();
    EXPECT_NE(a->handle(), 0u);
    EXPECT_EQ(target->handle(), targetHandle);
    EXPECT_EQ(cache().bytesInUse(), big->bytes() + target->bytes() + a->page()->bytes());
    EXPECT_NE(made->handle(), 0u);
}
