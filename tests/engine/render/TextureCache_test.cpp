// Loading images by asset name: reuse, memory figures and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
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
    for (const char* file : {"damaged.png", "missing.png"}) {
        LogCapture log;
        TexturePtr t = cache().get(file);
        ASSERT_NE(t, nullptr) << file;
        EXPECT_EQ(t->width(), 0) << file;
        EXPECT_EQ(t->height(), 0) << file;
        EXPECT_EQ(t->handle(), 0u) << file;
        // Asked again: the same empty texture, and no second report.
        EXPECT_EQ(cache().get(file), t) << file;
        EXPECT_EQ(linesNaming(log, file), 1u) << file;
    }
}

TEST_F(TextureCacheTest, StrictAssetsRecordTheBadImage) {
    Director::get().files().setStrict(true);
    LogCapture quiet;
    cache().get("damaged.png");
    ASSERT_EQ(Director::get().files().errors().size(), 1u);
    EXPECT_NE(Director::get().files().errors()[0].find("damaged.png"), std::string::npos);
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
