// Image decoding, premultiplication and the PNG writer, checked against each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/ImageDecode.h"
#include "render/PngWriter.h"
#include "render/Texture.h"

using namespace engine;

namespace {

// The process id in the folder name keeps test runs going on at the same time from overwriting
// each other's files.
std::filesystem::path tempFile(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("bride_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<uint8_t> readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 2 × 2 pixels given bottom row first: bottom red, green; top blue, half-transparent white.
const std::vector<uint8_t> kBottomFirst = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

}  // namespace

// The writer takes rows bottom first and the decoder returns them top first, so a round trip must
// swap the two rows and leave the half-transparent pixel's colour unmultiplied.
TEST(PngWriter, WritesAnUprightPictureThatDecodesBack) {
    auto path = tempFile("upright.png");
    std::string why;
    ASSERT_TRUE(writePng(path.string(), 2, 2, kBottomFirst, &why)) << why;
    Image image;
    ASSERT_TRUE(decodeImage(readAll(path), image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    // Decoded rows are top first, so the top row (blue, white) comes first.
    std::vector<uint8_t> topFirst = {0, 0, 255, 255, 255, 255, 255, 128, 255, 0, 0, 255, 0, 255, 0, 255};
    EXPECT_EQ(image.rgba, topFirst);
}

TEST(PngWriter, RefusesBadSizesAndUnwritablePaths) {
    std::string why;
    // 3 x 2 pixels need 24 bytes and only 16 are given; the message has to name the size asked
    // for.
    EXPECT_FALSE(writePng(tempFile("short.png").string(), 3, 2, kBottomFirst, &why));
    EXPECT_NE(why.find("3 x 2"), std::string::npos) << why;
    // Size and data agree here, so only the path can be refused.
    EXPECT_FALSE(writePng("/nonexistent-folder/x.png", 2, 2, kBottomFirst, &why));
    EXPECT_NE(why.find("/nonexistent-folder/x.png"), std::string::npos) << why;
}

TEST(DecodeImage, RejectsDamagedAndForeignBytes) {
    auto path = tempFile("whole.png");
    ASSERT_TRUE(writePng(path.string(), 2, 2, kBottomFirst));
    std::vector<uint8_t> whole = readAll(path);
    // Half the file keeps a valid signature, so the failure has to come from reading what follows
    // it.
    std::vector<uint8_t> truncated(whole.begin(), whole.begin() + long(whole.size() / 2));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated png", truncated},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", std::vector<uint8_t>(whole.begin(), whole.begin() + 8)},
    };
    for (const Case& c : cases) {
        // Starts with stale contents, so the checks below show that a failed decode empties the
        // image and does not merely leave it alone.
        Image image{5, 5, {1, 2, 3}};
        EXPECT_FALSE(decodeImage(c.bytes, image)) << c.what;
        EXPECT_EQ(image.width, 0) << c.what;
        EXPECT_TRUE(image.rgba.empty()) << c.what;
        EXPECT_NE(std::string(lastDecodeFailure()), "") << c.what;
    }
}

// Each colour becomes (c * a + 127) / 255 in whole numbers: 200 at alpha 128 is 25727 / 255 = 100.
// At alpha 1, 255 gives 382 / 255 = 1 while 3 gives 130 / 255 = 0. Alpha itself stays.
TEST(Premultiply, ScalesColourByAlphaWithRounding) {
    Image image{4, 1, {200, 100, 50, 255, 200, 100, 50, 128, 255, 255, 255, 0, 255, 1, 3, 1}};
    premultiply(image);
    std::vector<uint8_t> want = {200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0, 1, 0, 0, 1};
    EXPECT_EQ(image.rgba, want);
    // Every colour and alpha against the plain rounded division.
    std::vector<uint8_t> all;
    // 256 x 256 pixels, one for each pair of colour and alpha. The middle channel runs the other
    // way, so mixed-up channels would show.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c)
            all.insert(all.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c), uint8_t(a)});
    // Works on a copy, since the loop below needs the original values to compute what it expects.
    std::vector<uint8_t> premultiplied = all;
    // The count is in pixels, not bytes.
    premultiplyPixels(premultiplied.data(), premultiplied.size() / 4);
    for (size_t i = 0; i < all.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            ASSERT_EQ(premultiplied[i + k], (all[i + k] * all[i + 3] + 127) / 255)
                << "c " << int(all[i + k]) << " a " << int(all[i + 3]);
}
