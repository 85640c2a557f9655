// libFuzzer entry: any bytes as an image file through the texture loader (file lookup, header check,
// decode, premultiply, upload to the null backend), and our own PNG decoder against stb_image's.
#include <sched.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/WorkerPool.h"
#include "render/Backends.h"
#include "render/DecodeScratch.h"
#include "render/ImageDecode.h"
#include "render/PngDecoder.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

namespace {

struct Loader {
    Loader() {
        // Loads run on this thread: the engine's pool is made while the process may use one processor
        // only (so it has no threads of its own), then the processors are given back. A worker's decoder
        // memory would outlive each input, and an input that ends holding more than it found makes
        // libFuzzer scan for leaks, which costs many times the input itself.
        cpu_set_t all, one;
        if (sched_getaffinity(0, sizeof all, &all) == 0) {
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            sched_setaffinity(0, sizeof one, &one);
            engine::workers();
            sched_setaffinity(0, sizeof all, &all);
        }
        // The file goes in a private folder in memory where there is one: on disk, each input's rewrite
        // made the file system write the last one out first.
        const char* parents[] = {"/dev/shm", std::getenv("TMPDIR"), "/tmp"};
        for (const char* parent : parents) {
            if (!parent) continue;
            std::string pattern = std::string(parent) + "/bride-image-fuzz-XXXXXX";
            if (mkdtemp(pattern.data())) {
                folder = pattern;
                break;
            }
        }
        if (folder.empty()) {
            std::perror("image_fuzz: no folder for the image file");
            std::exit(1);
        }
        files.setAssetRoot(folder);
    }
    ~Loader() {
        std::remove((folder + "/f.png").c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    engine::Files files;
    std::unique_ptr<engine::RenderBackend> backend = engine::makeNullBackend();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Loader loader;
    engine::LogCapture quiet;  // a line per bad image, kept for this input only
    FILE* f = std::fopen((loader.folder + "/f.png").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    {
        // A cache of its own, emptied before the input ends.
        engine::TextureCache cache(loader.backend.get());
        cache.setFiles(&loader.files);
        const engine::TexturePtr texture = cache.get("f.png");
        // Loaded or empty, never a texture with a size and no room for it.
        if (!texture || texture->width() < 0 || texture->height() < 0) __builtin_trap();
        if (int64_t(texture->width()) * texture->height() > 4096 * 4096) __builtin_trap();
        cache.clear();
    }

    // Whatever our own decoder takes, stb_image decodes to the same pixels. A file whose layout ours turns
    // down went to stb_image alone above, and would again.
    int width = 0, height = 0;
    if (engine::pngHeaderSize(data, size, width, height)) {
        engine::DecodedImage own, stb;
        if (own.decode(data, size) && own.decodedByOwnPng()) {
            if (!stb.decode(data, size, engine::DecodedImage::Path::StbImageOnly)) __builtin_trap();
            if (own.width() != stb.width() || own.height() != stb.height()) __builtin_trap();
            if (std::memcmp(own.pixels(), stb.pixels(), size_t(own.width()) * size_t(own.height()) * 4) != 0)
                __builtin_trap();
        }
    }
    // The decoders' scratch let go: an input that ends holding more than it found makes libFuzzer look
    // for leaks, which costs many times the input itself.
    engine::releaseDecodeScratch();
    return 0;
}
