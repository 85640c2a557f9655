/*
 * A render backend that draws nothing: it gives out texture handles and passes each non-empty
 * batch to the base class, which keeps the statistics.
 */
#include "render/Backends.h"

namespace engine {
namespace {

// Hands out texture handles and counts what it is asked to draw.
class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }

    uint32_t createTexture(int width, int height, const uint8_t*) override {
        // Handles start at 1 and are not reused; 0 marks a size that is not positive.
        return width > 0 && height > 0 ? nextHandle_++ : 0;
    }
    void destroyTexture(uint32_t) override {}

    void beginTarget(uint32_t handle, int, int, Size designSize) override { setCountedTarget(handle, designSize); }
    void clear(Color4F) override {}
    void drawQuads(const QuadCommand* first, size_t count) override {
        // countBatch adds a draw call whatever the count, so empty batches must stop here.
        if (count > 0) countBatch(first, count);
    }
    void endTarget() override {}
    bool readPixels(int, int, int, int, std::vector<uint8_t>& out) override {
        out.clear();
        return false;
    }

private:
    uint32_t nextHandle_ = 1;
};

}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine
