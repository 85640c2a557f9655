#pragma once
// The image decoders' scratch memory: large buffers (a full-screen image is 2.9 MB) are kept when freed and
// handed out again, so that loading a scene's images does not fault in fresh pages for each one.
#include <cstddef>

namespace engine {

// malloc, free and realloc over the kept buffers, from any thread (the texture cache decodes on workers).
void* scratchMalloc(size_t size);
void scratchFree(void* p);
void* scratchRealloc(void* p, size_t size);

// Gives the scratch memory kept between decodes back to the system (between scenes).
void releaseDecodeScratch();
// Bytes of scratch memory kept for the next decode.
size_t decodeScratchBytes();

}  // namespace engine
