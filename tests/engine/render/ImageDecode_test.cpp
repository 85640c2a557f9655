// Our own PNG decoder gives stb_image's pixels exactly, and hands every kind it does not take to stb_image.
#include "render/ImageDecode.h"
#include "render/Texture.h"
#include "PngChunks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using pngchunks::chunk;
using pngchunks::put32;

// One test image as a recipe: the header fields, how its data is cut up, and which oddity to build
// in. The defaults describe a plain 8-bit RGBA image in a single data chunk. The tables fill it by
// position, so a field inserted in the middle shifts every later value in their rows.
struct Kind {
    const char* what;
    uint32_t width, height;
    uint8_t colourType = 6, bitDepth = 8, interlace = 0;
    int dataChunks = 1;       // the zlib stream cut into this many image-data chunks
    bool emptyChunk = false;  // an empty image-data chunk first
    bool transparency = false;
    bool textChunk = false;    // an ancillary chunk between the data chunks
    bool badChecksum = false;  // the zlib stream's checksum spoilt (stb_image does not check it)
    // The answer expected from decodedByOwnPng() after a default decode; it has no effect on the
    // bytes built.
    bool ownPath = true;
    bool badFilter = false;  // a row with filter type 7
    bool margins = false;    // zero bytes at the top and at both ends of each row, as a layer's margins
};

// Samples stored per pixel for a PNG colour type. A palette image (3) stores one index per pixel,
// and 6, RGBA, takes the default.
int channelsOf(uint8_t colourType) {
    switch (colourType) {
        case 0:
            return 1;
        case 2:
            return 3;
        case 3:
            return 1;
        case 4:
            return 2;
        default:
            return 4;
    }
}

// Random filtered rows (every filter type in turn, then at random): any such bytes are a valid image.
std::vector<uint8_t> randomRows(const Kind& k, std::mt19937& random) {
    // Whole bytes only: 16-bit RGBA gives 4 * 2 = 8, while a depth below 8 would give 0 and rows
    // without pixels.
    const size_t bytesPerPixel = size_t(channelsOf(k.colourType)) * (k.bitDepth / 8);
    std::vector<uint8_t> raw;
    auto rows = [&](uint32_t w, uint32_t h) {
        for (uint32_t y = 0; y < h && w > 0; ++y) {
            // Rows 0 to 4 take filter types 0 to 4, so five rows cover them all. The bad type 7
            // goes on row 3, so it needs an image of at least four rows.
            raw.push_back(uint8_t(k.badFilter && y == 3 ? 7 : y < 5 ? y : random() % 5));
            for (size_t x = 0; x < w; ++x) {
                // These are filtered bytes, not pixels. Zeros at the top and left decode to zero
                // under every filter, as all their neighbours are zero too; further right a zero
                // only means no difference from the predicted value.
                const bool margin = k.margins && (y < h / 4 || x < w / 3 || x + w / 4 >= w || x % 7 == 3);
                for (size_t i = 0; i < bytesPerPixel; ++i) raw.push_back(margin ? 0 : uint8_t(random()));
            }
        }
    };
    if (!k.interlace) {
        rows(k.width, k.height);
    } else {
        // Start and step of the seven Adam7 passes, each written as a small image with its own
        // filter bytes. A pass size is rounded up: width 37 in pass 0 gives (37 - 0 + 8 - 1) / 8 =
        // 5. The comparison with the start comes first because the unsigned subtraction would wrap
        // on tiny images.
        const uint32_t x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
        const uint32_t dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int pass = 0; pass < 7; ++pass)
            rows(k.width > x0[pass] ? (k.width - x0[pass] + dx[pass] - 1) / dx[pass] : 0,
                 k.height > y0[pass] ? (k.height - y0[pass] + dy[pass] - 1) / dy[pass] : 0);
    }
    return raw;
}

// Writes the chunks in the order PNG asks for: header, palette, transparency, data, end. The
// palette and the rows both draw from the caller's generator, so the bytes depend on what was
// drawn before.
std::vector<uint8_t> makePng(const Kind& k, std::mt19937& random) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, k.width);
    put32(header, k.height);
    // After the two sizes: bit depth, colour type, compression 0, filter method 0 and interlace.
    header.insert(header.end(), {k.bitDepth, k.colourType, 0, 0, k.interlace});
    chunk(png, "IHDR", header);
    if (k.colourType == 3) {
        std::vector<uint8_t> palette(256 * 3);
        for (auto& b : palette) b = uint8_t(random());
        chunk(png, "PLTE", palette);
    }
    // For a palette this is one alpha per entry: the first 200 get 7 and the other 56 stay opaque.
    // For RGB it is a single transparent colour, (1, 2, 3), as 16-bit samples.
    if (k.transparency)
        chunk(png, "tRNS", k.colourType == 3 ? std::vector<uint8_t>(200, 7) : std::vector<uint8_t>{0, 1, 0, 2, 0, 3});
    const std::vector<uint8_t> raw = randomRows(k, random);
    // The buffer starts at zlib's worst case; compress2 then puts the real length in packedSize,
    // and the resize drops the rest.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6);
    packed.resize(packedSize);
    // The stream ends with its Adler-32 checksum, so changing the last byte leaves the compressed
    // data intact.
    if (k.badChecksum) packed.back() ^= 0x55;
    if (k.emptyChunk) chunk(png, "IDAT", {});
    // Rounded up so that no more than dataChunks pieces result. There can be fewer: 11 bytes in 5
    // chunks gives parts of 3, so 3, 3, 3 and 2.
    const size_t part = (packed.size() + k.dataChunks - 1) / k.dataChunks;
    for (size_t at = 0; at < packed.size(); at += part) {
        chunk(png, "IDAT",
              std::vector<uint8_t>(packed.begin() + at, packed.begin() + std::min(at + part, packed.size())));
        if (k.textChunk && at == 0) chunk(png, "tEXt", {'a', 0, 'b'});
    }
    chunk(png, "IEND", {});
    return png;
}

TEST(OwnPngDecoder, GivesStbImagesPixelsForEveryKind) {
    // Rows stop at the last value that differs from its default. Those ending in five flags set
    // emptyChunk, transparency, textChunk, badChecksum and ownPath, in that order.
    const Kind kinds[] = {
        {"RGBA 1 x 1", 1, 1},
        {"RGBA one column", 1, 40},
        {"RGBA one row", 57, 1},
        {"RGBA odd size", 33, 7},
        {"RGBA large", 301, 203},
        {"RGB 1 x 1", 1, 1, 2},
        {"RGB odd size", 35, 9, 2},
        {"RGB large", 320, 211, 2},
        {"RGBA data in five chunks with a text chunk", 64, 48, 6, 8, 0, 5, false, false, true},
        {"RGB data after an empty chunk", 20, 20, 2, 8, 0, 2, true},
        {"RGBA bad zlib checksum", 16, 16, 6, 8, 0, 1, false, false, false, true, false},
        {"RGB with a transparent colour", 24, 10, 2, 8, 0, 1, false, true, false, false, false},
        {"RGBA interlaced", 37, 29, 6, 8, 1, 1, false, false, false, false, false},
        {"RGBA 16 bit", 19, 11, 6, 16, 0, 1, false, false, false, false, false},
        {"grey", 23, 13, 0, 8, 0, 1, false, false, false, false, false},
        {"grey and alpha", 23, 13, 4, 8, 0, 1, false, false, false, false, false},
        {"palette with transparency", 30, 12, 3, 8, 0, 1, false, true, false, false, false},
    };
    std::vector<Kind> all(std::begin(kinds), std::end(kinds));
    // Taken by value so that margins, the last field, can be set here instead of spelling out
    // every field before it.
    for (Kind k : {Kind{"RGBA layer with transparent margins", 97, 60}, Kind{"RGB with margins", 50, 31, 2},
                   Kind{"RGBA one pixel of content", 40, 12}}) {
        k.margins = true;
        all.push_back(k);
    }
    // A fixed seed makes runs repeatable, but all kinds share the generator: adding or moving one
    // changes the images after it.
    std::mt19937 random(17);
    for (const Kind& k : all) {
        const std::vector<uint8_t> png = makePng(k, random);
        engine::DecodedImage fast, stb;
        ASSERT_TRUE(fast.decode(png.data(), png.size())) << k.what << ": " << engine::lastDecodeFailure();
        ASSERT_TRUE(stb.decode(png.data(), png.size(), engine::DecodedImage::Path::StbImageOnly)) << k.what;
        EXPECT_EQ(fast.decodedByOwnPng(), k.ownPath) << k.what;
        EXPECT_FALSE(stb.decodedByOwnPng()) << k.what;
        ASSERT_EQ(fast.width(), int(k.width)) << k.what;
        ASSERT_EQ(fast.height(), int(k.height)) << k.what;
        ASSERT_EQ(stb.width(), fast.width());
        ASSERT_EQ(stb.height(), fast.height());
        // Both decoders give four bytes per pixel whatever the file's colour type. The sizes are
        // asserted first because this length comes from the recipe.
        EXPECT_EQ(std::memcmp(fast.pixels(), stb.pixels(), size_t(k.width) * k.height * 4), 0) << k.what;

        // The part kept for upload: the same rectangle and premultiplied pixels, trimmed or whole, whether
        // or not the whole image was asked for first.
        for (const bool trim : {true, false}) {
            // Fresh images each round, so nothing worked out by the checks above or the other
            // round is reused.
            engine::DecodedImage ownKept, stbKept;
            ASSERT_TRUE(ownKept.decode(png.data(), png.size()));
            ASSERT_TRUE(stbKept.decode(png.data(), png.size(), engine::DecodedImage::Path::StbImageOnly));
            // Only the trimmed round asks for the whole image first, so keptPremultiplied is tried
            // both after pixels() and without it.
            if (trim) ownKept.pixels();
            engine::PixelRect a, b;
            const std::vector<uint8_t> ownPixels = ownKept.keptPremultiplied(trim, a);
            const std::vector<uint8_t> stbPixels = stbKept.keptPremultiplied(trim, b);
            ASSERT_EQ(std::tie(a.x, a.y, a.width, a.height), std::tie(b.x, b.y, b.width, b.height)) << k.what;
            ASSERT_EQ(ownPixels.size(), size_t(a.width) * a.height * 4) << k.what;
            EXPECT_EQ(ownPixels, stbPixels) << k.what;
            // RGB margins are black but opaque, so only the RGBA kinds must come out smaller than
            // the full image.
            if (k.margins && trim && k.colourType == 6) {
                EXPECT_LT(size_t(a.width) * a.height, size_t(k.width) * k.height) << k.what;
            }
        }
    }
}

// Damage our decoder cannot read is left to stb_image, whose verdict stands.
TEST(OwnPngDecoder, DamagedFilesFailAsStbImageFails) {
    std::mt19937 random(3);
    const std::vector<uint8_t> good = makePng({"RGBA", 40, 30}, random);
    Kind unknownFilter{"RGBA", 10, 10};
    unknownFilter.badFilter = true;
    const std::vector<uint8_t> badFilter = makePng(unknownFilter, random);
    // The end chunk is 12 bytes: a four-byte length of zero, the type and the checksum.
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
    // The cut falls inside the only data chunk, whose declared length now runs past the bytes
    // left, even with the end chunk put back.
    std::vector<uint8_t> cutData(good.begin(), good.begin() + long(good.size() / 2));
    cutData.insert(cutData.end(), good.end() - 12, good.end());
    std::vector<uint8_t> shortRows;
    {
        // The stream holds one row fewer than the header declares.
        Kind k{"RGBA", 40, 29};
        shortRows = makePng(k, random);
        // Past the 8-byte signature and the chunk's length and type, the height is bytes 4 to 7 of
        // the header, high byte first. Changing 29 to 30 touches only the last.
        shortRows[8 + 8 + 7] = 30;  // the height's low byte (the header's checksum is not checked)
    }
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {{"unknown filter type", badFilter},
                 {"no end chunk", noEnd},
                 {"data cut short", cutData},
                 {"fewer rows than declared", shortRows}};
    // The expected result is whatever stb_image says, so no case states whether it decodes. In
    // either event our own decoder must not claim the image.
    for (const auto& c : cases) {
        engine::DecodedImage fast, stb;
        const bool stbDecodes = stb.decode(c.bytes.data(), c.bytes.size(), engine::DecodedImage::Path::StbImageOnly);
        EXPECT_EQ(fast.decode(c.bytes.data(), c.bytes.size()), stbDecodes) << c.what;
        EXPECT_FALSE(fast.decodedByOwnPng()) << c.what;
        if (!stbDecodes) {
            // The reason read here belongs to the fast decode, the last one run.
            EXPECT_NE(std::string(engine::lastDecodeFailure()), "") << c.what;
        }
    }
}

}  // namespace
