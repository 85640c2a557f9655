#pragma once
// A GPU texture (premultiplied RGBA) and the cache that loads images by asset file name.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Files;
class RenderBackend;

class Texture {
public:
    Texture(RenderBackend* backend, int width, int height, const uint8_t* premultipliedRgba, std::string file);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes of texture memory it holds (width × height × 4).
    size_t bytes() const { return size_t(width_) * size_t(height_) * 4; }
    // Asset file it was loaded from ("" for generated textures).
    const std::string& file() const { return file_; }
    // Backend handle (0 when the backend has none, e.g. a 0 × 0 texture).
    uint32_t handle() const { return handle_; }

private:
    RenderBackend* backend_;
    std::weak_ptr<const void> backendAlive_;
    int width_, height_;
    std::string file_;
    uint32_t handle_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

// Decoded image pixels, straight (not premultiplied) RGBA.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes PNG or JPEG bytes; false (and an empty image) when they do not decode.
bool decodeImage(const std::vector<uint8_t>& bytes, Image& out);
// Why the last decodeImage on this thread failed, for the log line.
const char* lastDecodeFailure();
void premultiply(Image& image);

class TextureCache {
public:
    explicit TextureCache(RenderBackend* backend) : backend_(backend) {}
    // Where get() finds image files (the director's asset lookup); without one every get() is empty.
    void setFiles(Files* files) { files_ = files; }
    // Loads an asset by file name (looked up under the asset root). An image that cannot be loaded
    // gives an empty 0 × 0 texture and one log line naming the file (an error under strict assets).
    TexturePtr get(const std::string& file);
    TexturePtr fromImage(const Image& straightRgba, const std::string& name);
    // A texture of premultiplied pixels (null pixels: uninitialised, for render targets), counted in bytesInUse.
    TexturePtr create(int width, int height, const uint8_t* premultipliedRgba, const std::string& name);
    // Texture memory in use by textures still alive.
    size_t bytesInUse() const;
    void clear();

private:
    RenderBackend* backend_;
    Files* files_ = nullptr;
    std::unordered_map<std::string, std::weak_ptr<Texture>> byFile_;
    std::unordered_map<std::string, TexturePtr> keep_;  // cached files stay loaded
    mutable std::vector<std::weak_ptr<Texture>> live_;  // every texture made here, for bytesInUse
};

}  // namespace engine
