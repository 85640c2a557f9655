// Decoded images kept after the texture cache lets go: a file loaded again uploads the same pixels without
// a decode, a changed file is decoded afresh, and the reserve keeps to its budget, dropping the least used.
#include "render/ImageReserve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "engine/platform/TempFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "render/ImageDecode.h"
#include "render/PngWriter.h"
#include "render/RenderBackend.h"
#include "render/TextureCache.h"

using namespace engine;

namespace {

// Keeps what each texture was made of.
class UploadLog final : public RenderBackend {
public:
    const char* name() const override { return "upload-log"; }
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override {
        uploads.emplace(++handles_, std::vector<uint8_t>(rgba, rgba + size_t(width) * size_t(height) * 4));
        return handles_;
    }
    void destroyTexture(uint32_t) override {}
    void beginTarget(uint32_t, int, int, Size) override {}
    void clear(Color4F) override {}
    void drawQuads(const QuadCommand*, size_t) override {}
    void endTarget() override {}
    bool readPixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }

    std::map<uint32_t, std::vector<uint8_t>> uploads;

private:
    uint32_t handles_ = 0;
};

class ImageReserveTest : public ::testing::Test {
protected:
    void SetUp() override {
        imageReserve().clear();
        ASSERT_TRUE(files.setAssetRoot(root.path()));
        cache.setFiles(&files);
        cache.setPacking(false);  // each image its own upload, to compare what is uploaded
        // A half-transparent square in a transparent margin: trimmed and premultiplied when loaded.
        writeImage("a.png", 40, 30, 200);
        writeImage("b.png", 50, 20, 90);
    }
    void TearDown() override { imageReserve().clear(); }

    void writeImage(const std::string& name, int w, int h, uint8_t shade) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
        for (int y = 5; y < h - 5; ++y)
            for (int x = 7; x < w - 3; ++x)
                for (int c = 0; c < 4; ++c)
                    px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t(shade + c * 17);
        ASSERT_TRUE(writePng(root.file(name), w, h, px));
    }
    const std::vector<uint8_t>& uploaded(const TexturePtr& t) { return backend.uploads.at(t->handle()); }

    TempFolder root;
    Files files;
    UploadLog backend;
    TextureCache cache{&backend};
};

TEST_F(ImageReserveTest, AFileLoadedAgainUploadsTheSamePixelsWithoutADecode) {
    TexturePtr first = cache.get("a.png");
    const TrimRect trim = first->trimRect();
    const std::vector<uint8_t> pixels = uploaded(first);
    EXPECT_EQ(imageReserve().bytes(), first->bytes());
    first.reset();
    cache.releaseUnused();
    ASSERT_EQ(cache.bytesInUse(), 0u);

    const size_t hits = imageReserve().hits();
    TexturePtr again = cache.get("a.png");
    EXPECT_EQ(imageReserve().hits(), hits + 1);
    EXPECT_EQ(uploaded(again), pixels);
    EXPECT_EQ(std::make_tuple(again->trimRect().x, again->trimRect().y, again->width(), again->height()),
              std::make_tuple(trim.x, trim.y, trim.imageWidth, trim.imageHeight));
    EXPECT_EQ(again->storedWidth(), 40 - 7 - 3 + 2);
    EXPECT_EQ(cache.get("a.png"), again);  // and the cache holds it as any loaded file

    // Loaded whole (trimming off: shots compared) is another entry, never the trimmed pixels.
    cache.clear();
    again.reset();
    EXPECT_EQ(imageReserve().bytes(), 0u);  // clearing the cache empties the reserve too
    cache.get("a.png");
    cache.clear();
    cache.setTrimming(false);
    EXPECT_EQ(cache.get("a.png")->bytes(), 40u * 30 * 4);
}

TEST_F(ImageReserveTest, AChangedFileIsDecodedAfresh) {
    const std::vector<uint8_t> before = uploaded(cache.get("a.png"));
    cache.releaseUnused();
    writeImage("a.png", 40, 30, 30);  // the same size, other pixels
    const size_t hits = imageReserve().hits();
    TexturePtr after = cache.get("a.png");
    EXPECT_EQ(imageReserve().hits(), hits);
    EXPECT_NE(uploaded(after), before);
    after.reset();
    cache.releaseUnused();
    std::filesystem::remove(root.file("a.png"));
    LogCapture quiet;
    EXPECT_EQ(cache.get("a.png")->bytes(), 0u);  // gone: reported as missing, not shown from memory
}

TEST(ImageReserve, KeepsToItsBudgetDroppingTheLeastUsedFirst) {
    TempFolder root;
    Files files;
    ASSERT_TRUE(files.setAssetRoot(root.path()));
    UploadLog backend;
    std::vector<uint8_t> px(30 * 10 * 4, 255);
    // The reserve tells the files apart by their bytes; what it keeps is the pixels it is given.
    for (const char* name : {"hub.png", "one.png", "two.png", "big.png"}) std::ofstream(root.file(name)) << name;
    auto texture = [&](int w) { return std::make_shared<Texture>(&backend, w, 10, px.data(), "t"); };
    auto keep = [&](ImageReserve& reserve, const char* name, int w) {
        auto pixels = std::make_shared<const std::vector<uint8_t>>(px.begin(), px.begin() + w * 10 * 4);
        reserve.keep(files, name, true, texture(w), pixels, fileFingerprint(*files.read(name, kMaxImageFileBytes)));
    };
    const ImageReserve::MakeTexture upload = [&](const TrimRect& trim, int w, int h, PixelBuffer pixels,
                                                 std::shared_ptr<const VisibleTiles>) {
        return std::make_shared<Texture>(&backend, w, h, pixels->data(), "t", trim);
    };
    ImageReserve reserve(1000);  // room for two of 400 bytes

    keep(reserve, "hub.png", 10);
    reserve.noteReleased();
    ASSERT_NE(reserve.texture(files, "hub.png", true, upload), nullptr);  // used twice now
    keep(reserve, "one.png", 10);
    keep(reserve, "two.png", 10);  // drops one, not the hub
    EXPECT_EQ(reserve.bytes(), 800u);
    EXPECT_NE(reserve.texture(files, "hub.png", true, upload), nullptr);
    EXPECT_EQ(reserve.texture(files, "one.png", true, upload), nullptr);
    EXPECT_NE(reserve.texture(files, "two.png", true, upload), nullptr);
    // Larger than the budget: not kept at all, and nothing dropped for it.
    keep(reserve, "big.png", 30);
    EXPECT_EQ(reserve.count(), 2u);
    EXPECT_LE(reserve.bytes(), reserve.budget());
}

}  // namespace
