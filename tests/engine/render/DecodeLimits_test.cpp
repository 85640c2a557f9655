// An image's declared size is checked before any pixel is decoded: a tiny file may claim a huge picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/DecodeScratch.h"
#include "render/ImageDecode.h"
#include "render/Texture.h"
#include "PngChunks.h"

namespace {

using pngchunks::chunk;
using pngchunks::put32;

// An 8-bit PNG of colour type `colour` (6 RGBA, 0 grey) that declares width x height and holds `rows`
// zero rows of pixel data, after an empty image-data chunk when asked.
std::vector<uint8_t> pngDeclaring(uint32_t width, uint32_t height, uint32_t rows, bool emptyDataFirst = false,
                                  uint8_t colour = 6) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, colour, 0, 0, 0});  // 8 bits, deflate, no filter method, no interlace
    chunk(png, "IHDR", header);
    const size_t channels = colour == 6 ? 4 : 1;
    std::vector<uint8_t> raw(size_t(rows) * (1 + size_t(width) * channels), 0);  // filter byte 0, then pixels
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9);
    packed.resize(packedSize);
    if (emptyDataFirst) chunk(png, "IDAT", {});
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

}  // namespace

TEST(DecodeLimits, TheHeadersSizeIsCheckedBeforeDecoding) {
    const struct {
        uint32_t width, height, rows;
        bool decodes;
    } cases[] = {
        {8192, 8192, 1, false},  // a few hundred bytes asking for 256 MB
        {4097, 4096, 1, false}, {8192, 2049, 1, false}, {4096, 2, 2, true}, {1, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<uint8_t> png = pngDeclaring(c.width, c.height, c.rows);
        engine::Image image;
        EXPECT_EQ(engine::decodeImage(png, image), c.decodes) << engine::lastDecodeFailure();
        if (c.decodes) {
            EXPECT_EQ(image.width, int(c.width));
            EXPECT_EQ(image.height, int(c.height));
        } else {
            EXPECT_NE(std::strstr(engine::lastDecodeFailure(), "too large"), nullptr) << engine::lastDecodeFailure();
            EXPECT_TRUE(image.rgba.empty());
        }
    }
}

// A file that claims more than it holds is turned down before either decoder allocates what it claims:
// the largest scratch block a decode leaves in the pool is what it took.
TEST(DecodeLimits, FilesClaimingMoreThanTheyHoldAreTurnedDownBeforeAllocating) {
    // Found by the image fuzzer: an image-data chunk whose length runs past the end of a 1 KB file made
    // stb_image ask for 2 GB.
    std::vector<uint8_t> longChunk = pngDeclaring(16, 16, 16);
    const size_t dataLength = 8 + 25;  // after the signature and the header chunk
    longChunk[dataLength] = 0x7f, longChunk[dataLength + 1] = 0xff;
    // Nothing after the end chunk is read, a chunk cut short there included.
    std::vector<uint8_t> tailAfterEnd = pngDeclaring(16, 16, 16);
    tailAfterEnd.insert(tailAfterEnd.end(), {0xff, 0xff, 0xff, 0xff, 'I', 'D', 'A', 'T', 0, 0, 0, 0, 0, 0, 0, 0});
    const char* const kTooShort = "image data too short for its size";
    const struct {
        const char* what;
        std::vector<uint8_t> png;
        const char* failure;  // null: decodes
    } cases[] = {
        {"our decoder's kind, 64 MB declared", pngDeclaring(4096, 4096, 1), kTooShort},
        {"stb_image's kind, 16 MB declared", pngDeclaring(4096, 4096, 1, false, 0), kTooShort},
        {"a 2 GB chunk", longChunk, "a chunk runs past the end of the file"},
        {"a cut chunk after the end", tailAfterEnd, nullptr},
        {"as dense as deflate gets, 4 MB", pngDeclaring(1024, 1024, 1024), nullptr},
        {"stb_image's kind, whole", pngDeclaring(512, 512, 512, false, 0), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::releaseDecodeScratch();
        engine::Image image;
        EXPECT_EQ(engine::decodeImage(c.png, image), c.failure == nullptr) << engine::lastDecodeFailure();
        if (c.failure) {
            EXPECT_STREQ(engine::lastDecodeFailure(), c.failure);
            EXPECT_LT(engine::decodeScratchBytes(), size_t(1) << 20) << c.png.size() << " bytes of file";
        }
    }
    engine::releaseDecodeScratch();
}

// Found by the image fuzzer: an empty image-data chunk before the data made the decoder copy zero bytes
// to a null buffer (undefined behaviour). The picture is the same as without it.
TEST(DecodeLimits, AnEmptyImageDataChunkFirstDecodesAsWithoutIt) {
    engine::Image plain, withEmpty;
    ASSERT_TRUE(engine::decodeImage(pngDeclaring(3, 2, 2), plain)) << engine::lastDecodeFailure();
    ASSERT_TRUE(engine::decodeImage(pngDeclaring(3, 2, 2, true), withEmpty)) << engine::lastDecodeFailure();
    EXPECT_EQ(withEmpty.width, 3);
    EXPECT_EQ(withEmpty.height, 2);
    EXPECT_EQ(withEmpty.rgba, plain.rgba);
}

// Found by the image fuzzer: a Huffman table of more than 256 codes made stb_image write past its tables
// (it reads a JPEG's tables for the header's size too). Up to 256 codes are read on.
TEST(DecodeLimits, AJpegHuffmanTableOfMoreThan256CodesIsNotRead) {
    const char* const kTooMany = "a Huffman table of more than 256 codes";
    const std::vector<uint8_t> found = {0xff, 0xd8, 0xff, 0xff, 0xc4, 0xc4, 0x02, 0,    0,
                                        0,    0,    0,    0,    0,    0xff, 0xff, 0xff, 0x89};
    // A start of image and one define-tables segment of 16 code counts summing to `codes`.
    auto withCodes = [](int codes) {
        const int length = 2 + 17 + codes;
        std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xc4, uint8_t(length >> 8), uint8_t(length), 0x00};
        for (int i = 0; i < 16; ++i) jpeg.push_back(uint8_t(codes / 16 + (i < codes % 16)));
        jpeg.resize(jpeg.size() + size_t(codes), 0);
        jpeg.push_back(0xff);
        jpeg.push_back(0xd9);
        return jpeg;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> jpeg;
        bool tooMany;
    } cases[] = {
        {"the fuzzer's file", found, true}, {"257 codes", withCodes(257), true}, {"256 codes", withCodes(256), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Image image;
        EXPECT_FALSE(engine::decodeImage(c.jpeg, image));  // none is a whole image
        EXPECT_EQ(std::string(engine::lastDecodeFailure()) == kTooMany, c.tooMany) << engine::lastDecodeFailure();
    }
}
