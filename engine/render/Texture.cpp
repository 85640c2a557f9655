#include "render/Texture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "render/RenderBackend.h"

// Only the formats the asset set uses; images come from memory, never straight from disk.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// A phone-sized game never needs more; bounds memory on a hostile header.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {

Texture::Texture(RenderBackend* backend, int width, int height, const uint8_t* premultipliedRgba, std::string file)
    : backend_(backend), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), file_(std::move(file)) {
    if (backend_) {
        backendAlive_ = backend_->lifetime();
        if (width_ > 0 && height_ > 0) handle_ = backend_->createTexture(width_, height_, premultipliedRgba);
    }
}

Texture::~Texture() {
    if (handle_ != 0 && !backendAlive_.expired()) backend_->destroyTexture(handle_);
}

namespace {
thread_local const char* decodeFailure = "";
// 64 MB of pixels: far beyond any picture of the game, and the most one image may ask for.
constexpr int64_t kMaxImagePixels = 4096 * 4096;

bool failDecode(const char* why) {
    decodeFailure = why;
    return false;
}

// A PNG's empty image-data chunks carry nothing, but the decoder copies zero bytes from one into a buffer
// it has not made yet (undefined behaviour): a copy without them, or null when there are none.
std::unique_ptr<std::vector<uint8_t>> withoutEmptyDataChunks(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return nullptr;
    std::unique_ptr<std::vector<uint8_t>> copy;
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 |
                              size_t(bytes[at + 3]);
        const size_t next = at + 12 + length;
        if (next > bytes.size()) break;  // a damaged tail is the decoder's to report
        const bool emptyData = length == 0 && std::equal(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8,
                                                         "IDAT");
        if (emptyData) {
            if (!copy) copy = std::make_unique<std::vector<uint8_t>>(bytes.begin(), bytes.begin() + long(at));
        } else if (copy) {
            copy->insert(copy->end(), bytes.begin() + long(at), bytes.begin() + long(next));
        }
        at = next;
    }
    if (copy) copy->insert(copy->end(), bytes.begin() + long(at), bytes.end());
    return copy;
}
}  // namespace

bool decodeImage(const std::vector<uint8_t>& given, Image& out) {
    const auto cleaned = withoutEmptyDataChunks(given);
    const std::vector<uint8_t>& bytes = cleaned ? *cleaned : given;
    out = Image{};
    decodeFailure = "";
    if (bytes.empty()) return failDecode("empty file");
    if (bytes.size() > size_t(INT_MAX)) return failDecode("file too large");
    int w = 0, h = 0, channels = 0;
    // The header's size first: decoding allocates for the declared size, whatever the file's length.
    if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) &&
        int64_t(w) * int64_t(h) > kMaxImagePixels)
        return failDecode("image too large (more than 4096 x 4096 pixels)");
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        return failDecode(reason ? reason : "not a PNG or JPEG image");
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

const char* lastDecodeFailure() { return decodeFailure; }

void premultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) image.rgba[i + c] = uint8_t((image.rgba[i + c] * a + 127) / 255);
    }
}

}  // namespace engine
