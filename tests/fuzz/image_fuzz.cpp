// libFuzzer entry: any bytes as an image file through the texture loader (file lookup, header check,
// decode, premultiply, upload to the null backend), and our own PNG decoder against stb_image's.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "render/Backends.h"
#include "render/ImageDecode.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

namespace {

struct Loader {
    Loader() {
        char pattern[] = "/tmp/bride-image-fuzz-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        files.setAssetRoot(folder);
        cache.setFiles(&files);
    }
    ~Loader() {
        std::remove((folder + "/f.png").c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    engine::Files files;
    std::unique_ptr<engine::RenderBackend> backend = engine::makeNullBackend();
    engine::TextureCache cache{backend.get()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Loader loader;
    engine::LogCapture quiet;  // a line per bad image, kept for this input only
    FILE* f = std::fopen((loader.folder + "/f.png").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const engine::TexturePtr texture = loader.cache.get("f.png");
    // Loaded or empty, never a texture with a size and no room for it.
    if (!texture || texture->width() < 0 || texture->height() < 0) __builtin_trap();
    if (int64_t(texture->width()) * texture->height() > 4096 * 4096) __builtin_trap();
    loader.cache.clear();

    // Whatever our own decoder takes, stb_image decodes to the same pixels.
    engine::DecodedImage own, stb;
    if (own.decode(data, size) && own.decodedByOwnPng()) {
        if (!stb.decode(data, size, engine::DecodedImage::Path::StbImageOnly)) __builtin_trap();
        if (own.width() != stb.width() || own.height() != stb.height()) __builtin_trap();
        if (std::memcmp(own.pixels(), stb.pixels(), size_t(own.width()) * size_t(own.height()) * 4) != 0)
            __builtin_trap();
    }
    return 0;
}
