// inflate for the browser build on stb_image's decoder (its implementation is compiled into the engine's
// texture loader). The whole input is decoded at the first call and handed out chunk by chunk.
#include <zlib.h>

#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// Hangs off the stream between inflateInit2, which allocates it, and inflateEnd, which deletes it.
// out is filled by the one successful decode, and handedOut counts the bytes already copied to the
// caller, so it stays between 0 and out.size().
struct InflateState {
    bool gzipAllowed = false;
    bool decoded = false;
    std::vector<Bytef> out;
    size_t handedOut = 0;
};

namespace {

constexpr Bytef kGzipFlagHeaderCrc = 2, kGzipFlagExtra = 4, kGzipFlagName = 8, kGzipFlagComment = 16;
constexpr size_t kGzipFixedHeader = 10;

// Where the deflate data of a gzip member starts; 0 when the header is malformed.
size_t gzipDataOffset(const Bytef* in, size_t size) {
    if (size < kGzipFixedHeader || in[0] != 0x1f || in[1] != 0x8b || in[2] != 8) return 0;
    const Bytef flags = in[3];
    size_t at = kGzipFixedHeader;
    if (flags & kGzipFlagExtra) {
        if (at + 2 > size) return 0;
        // The extra field's length is two bytes, low byte first: 4 and 1 give 4 + 256 = 260, so at
        // goes from 10 to 272. The sum may run past the input; the loop below and the final
        // comparison catch that.
        at += 2 + size_t(in[at] | (in[at + 1] << 8));
    }
    for (const Bytef flag : {kGzipFlagName, kGzipFlagComment}) {
        if (!(flags & flag)) continue;
        while (at < size && in[at] != 0) ++at;
        ++at;  // the terminating zero
    }
    if (flags & kGzipFlagHeaderCrc) at += 2;
    // A missing terminating zero leaves at one past size, so it ends here as malformed, as does a
    // header with no data after it.
    return at < size ? at : 0;
}

bool decodeAll(const Bytef* in, size_t size, bool gzipAllowed, std::vector<Bytef>& out) {
    int length = 0;
    char* bytes = nullptr;
    const char* data = reinterpret_cast<const char*>(in);
    if (gzipAllowed && size >= 2 && in[0] == 0x1f && in[1] == 0x8b) {
        const size_t offset = gzipDataOffset(in, size);
        if (offset == 0) return false;
        bytes = stbi_zlib_decode_noheader_malloc(data + offset, int(size - offset), &length);
    } else {
        bytes = stbi_zlib_decode_malloc(data, int(size), &length);
    }
    if (!bytes) return false;
    out.assign(bytes, bytes + length);
    std::free(bytes);
    return true;
}

}  // namespace

int inflateInit2(z_stream* stream, int windowBits) {
    if (!stream) return Z_STREAM_ERROR;
    stream->state = new InflateState;
    stream->state->gzipAllowed = windowBits > 15;
    stream->total_in = stream->total_out = 0;
    return Z_OK;
}

int inflate(z_stream* stream, int /*flush*/) {
    if (!stream || !stream->state) return Z_STREAM_ERROR;
    InflateState& s = *stream->state;
    // A failed decode leaves decoded false and the input where it was, so the next call decodes
    // again.
    if (!s.decoded) {
        if (!decodeAll(stream->next_in, stream->avail_in, s.gzipAllowed, s.out)) return Z_DATA_ERROR;
        s.decoded = true;
        stream->total_in += stream->avail_in;
        stream->next_in += stream->avail_in;
        stream->avail_in = 0;
    }
    // With 100000 decoded bytes and room for 32768 per call, three calls return Z_OK and the
    // fourth copies the last 1696 and returns Z_STREAM_END.
    const size_t left = s.out.size() - s.handedOut;
    const size_t n = left < stream->avail_out ? left : stream->avail_out;
    if (n > 0) std::memcpy(stream->next_out, s.out.data() + s.handedOut, n);
    s.handedOut += n;
    stream->next_out += n;
    stream->avail_out -= uInt(n);
    stream->total_out += n;
    return s.handedOut == s.out.size() ? Z_STREAM_END : Z_OK;
}

int inflateEnd(z_stream* stream) {
    if (!stream) return Z_STREAM_ERROR;
    // Clearing the pointer makes a later inflate return Z_STREAM_ERROR, and a second inflateEnd
    // deletes only null.
    delete stream->state;
    stream->state = nullptr;
    return Z_OK;
}
