#pragma once
// The listed set of functions every renderer backend implements (null, GLES2 offscreen, SDL2 window).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/RenderTypes.h"

namespace engine {

// Counters of what a backend was asked to draw.
struct RenderStats {
    uint64_t commands = 0;   // quads submitted
    uint64_t drawCalls = 0;  // batches issued
    double pixels = 0;       // on-screen area of all quads, in design units squared (screen target only)
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Whether textures keep their pixels and ask for a handle only when first drawn (a backend not
    // started yet: asking would start it).
    virtual bool defersUploads() const { return false; }

    // Textures: premultiplied RGBA pixels; returns a handle (0 for none).
    virtual uint32_t createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void destroyTexture(uint32_t handle) = 0;
    // A render target holding `rgba` as readPixels gave them (bottom row first): a painting put back on
    // a new context.
    virtual uint32_t createTarget(int width, int height, const uint8_t* rgba) {
        return createTexture(width, height, rgba);
    }
    // The GL context was made anew: every handle given so far is gone (never to be destroyed), and the
    // backend sets itself up again on the context now current. False, with `why` set, when it cannot.
    virtual bool restoreContext(std::string* why) {
        (void)why;
        renewContext();
        return true;
    }

    // Targets: texture handle 0 is the screen. The viewport maps design point (0, 0) to pixel (0, 0)
    // and (width, height) design units to the target's full size.
    virtual void beginTarget(uint32_t textureHandle, int width, int height, Size designSize) = 0;
    virtual void clear(Color4F color) = 0;
    // Draws consecutive quads that share texture, blend and program in one call.
    virtual void drawQuads(const QuadCommand* first, size_t count) = 0;
    virtual void endTarget() = 0;

    // Reads the pixels of the target begun last, also after endTarget (RGBA, bottom row first); false when
    // the backend has no pixels.
    virtual bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) = 0;

    RenderStats& stats() { return stats_; }

    // Counts what changes a picture besides the frame's own commands: each texture made and each render
    // target drawn into (their callers tell it), so that a frame drawing the same picture can be told.
    void notePictureChange() { ++pictureChanges_; }
    uint64_t pictureChanges() const { return pictureChanges_; }

    // Expires when the backend is destroyed, so that textures outliving it do not call into it.
    std::weak_ptr<const void> lifetime() const { return alive_; }
    // Expires when the handles given so far are gone: the context was made anew, or the backend destroyed.
    std::weak_ptr<const void> contextLifetime() const { return context_; }

protected:
    // Backends call these from beginTarget and drawQuads so that every backend counts alike.
    void setCountedTarget(uint32_t textureHandle, Size designSize) {
        countedTarget_ = designSize;
        countArea_ = textureHandle == 0;
    }
    void countBatch(const QuadCommand* first, size_t count);
    void renewContext() { context_ = std::make_shared<int>(0); }

    RenderStats stats_;

private:
    Size countedTarget_{0, 0};
    bool countArea_ = true;
    uint64_t pictureChanges_ = 0;
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
    std::shared_ptr<const void> context_ = std::make_shared<int>(0);
};

// Area of a quad inside the rectangle (0, 0)–(target), in design units squared.
double visibleQuadArea(const QuadCommand& quad, Size target);

}  // namespace engine
