/*
 * Encodes 8-bit RGBA pixels through libpng into a stdio stream. The overload taking a path opens
 * the file and hands it to the one taking a stream, which does the encoding and leaves closing to
 * its caller.
 */
#include "render/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {

bool fail(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* why) {
    // Checked before the open, because "wb" empties an existing file even when the pixels are then
    // turned down.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return fail(why, "pixels do not match " + std::to_string(width) + " x " + std::to_string(height));
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return fail(why, "cannot open " + path + ": " + std::strerror(errno));
    return writePng(file.get(), path, width, height, rgba, why);
}

bool writePng(FILE* file, const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* why) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return fail(why, "pixels do not match " + std::to_string(width) + " x " + std::to_string(height));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Null if either struct could not be made; the destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail(why, "libpng cannot start");
    }
    // Pointers into rgba, not copies: with height 3, rows[0] points at source row 2. Built before
    // setjmp, so that a jump back skips no destructor.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Flip: the last row given is the top of the picture.
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(rgba.data() + size_t(height - 1 - y) * size_t(width) * 4);
    // libpng reports errors by jumping back here, so this must precede the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail(why, "libpng failed writing " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail to reach the file only now, after libpng has finished without error.
    if (std::fflush(file) != 0) return fail(why, "cannot write " + path + ": " + std::strerror(errno));
    return true;
}

}  // namespace engine
