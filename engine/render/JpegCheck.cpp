#include "render/JpegCheck.h"

namespace engine {
namespace {

// Reads as stb_image reads from memory: zeros past the end.
struct Reader {
    const uint8_t* bytes;
    size_t size, at = 0;
    bool atEnd() const { return at >= size; }
    int get8() { return at < size ? bytes[at++] : 0; }
    int get16() {
        const int high = get8();
        return high << 8 | get8();
    }
    void skip(size_t n) { at = n < size - at ? at + n : size; }
};

// A marker's code after its 0xff, past any fill bytes (more 0xff).
int markerCode(Reader& r) {
    int code = 0xff;
    while (code == 0xff) code = r.get8();
    return code;
}

// A marker as stb_image reads one; -1 where there is none.
int nextMarker(Reader& r) { return r.get8() == 0xff ? markerCode(r) : -1; }

enum class Tables { Fit, TooManyCodes, Unread };

// A define-tables segment, table by table as stb_image reads it (past the segment's end if the tables
// run on). Unread: stb_image turns the segment down itself, and reads no further.
Tables huffmanTables(Reader& r) {
    int left = r.get16() - 2;
    while (left > 0) {
        const int kind = r.get8();
        if (kind >> 4 > 1 || (kind & 15) > 3) return Tables::Unread;
        int codes = 0;
        for (int i = 0; i < 16; ++i) codes += r.get8();
        if (codes > 256) return Tables::TooManyCodes;
        r.skip(size_t(codes));
        left -= 17 + codes;
    }
    return left == 0 ? Tables::Fit : Tables::Unread;
}

// After a scan's header: its entropy-coded data up to the next marker that is not a restart.
int markerAfterScan(Reader& r) {
    while (!r.atEnd()) {
        if (r.get8() != 0xff) continue;
        const int code = markerCode(r);
        if (code != 0 && (code < 0xd0 || code > 0xd7)) return code;
    }
    return -1;
}

}  // namespace

const char* jpegReadFault(const uint8_t* bytes, size_t size) {
    Reader r{bytes, size};
    if (size < 2 || nextMarker(r) != 0xd8) return nullptr;  // no start of image: not read as a JPEG
    bool frame = false;
    int marker = nextMarker(r);
    for (;;) {
        // Before the frame header stb_image looks for a marker a byte at a time; after it, none is an error.
        while (marker < 0 && !frame && !r.atEnd()) marker = nextMarker(r);
        if (marker < 0) return nullptr;
        if (marker == 0xc4) {
            const Tables tables = huffmanTables(r);
            if (tables == Tables::TooManyCodes) return "a Huffman table of more than 256 codes";
            if (tables == Tables::Unread) return nullptr;
        } else if (marker == 0xda && frame) {
            const int length = r.get16();
            if (length < 2) return nullptr;
            r.skip(size_t(length) - 2);
            marker = markerAfterScan(r);
            continue;
        } else if ((marker >= 0xc0 && marker <= 0xc2 && !frame) || marker == 0xdb || marker == 0xdd || marker == 0xdc ||
                   (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe) {
            // A frame header, quantisation tables, the restart interval, the line count, application
            // data, a comment: stepped over by their length.
            frame = frame || marker <= 0xc2;
            const int length = r.get16();
            if (length < 2) return nullptr;
            r.skip(size_t(length) - 2);
        } else {
            return nullptr;  // the end of the image, or a marker stb_image turns down
        }
        marker = nextMarker(r);
    }
}

}  // namespace engine
