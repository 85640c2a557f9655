#pragma once
// The part of zlib's inflate interface the engine uses (particle files embed gzip'd images), for the
// browser build, which has no zlib. Backed by the deflate decoder inside stb_image (see Inflate.cpp).
#include <cstddef>

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;

#define Z_OK 0
#define Z_STREAM_END 1
#define Z_STREAM_ERROR (-2)
#define Z_DATA_ERROR (-3)
#define Z_MEM_ERROR (-4)
#define Z_BUF_ERROR (-5)
#define Z_NO_FLUSH 0

struct InflateState;

typedef struct z_stream_s {
    const Bytef* next_in;
    uInt avail_in;
    uLong total_in;
    Bytef* next_out;
    uInt avail_out;
    uLong total_out;
    InflateState* state;
} z_stream;

// Window bits above 15 accept a gzip or a zlib header, as zlib's do; the others a zlib header only.
int inflateInit2(z_stream* stream, int windowBits);
int inflate(z_stream* stream, int flush);
int inflateEnd(z_stream* stream);
