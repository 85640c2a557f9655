// Batching and frame figures of the renderer, on a backend that records each call.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"

using namespace rendertest;

namespace {

// Records every batch: the texture it used and how many quads it held.
class BatchLog final : public RenderBackend {
public:
    // One entry per drawQuads call, in drawing order. The texture pointer is not owned and serves
    // only for comparing identity, so the texture has to be held elsewhere, as the fixture does
    // with `a` and `b`.
    struct Batch {
        const Texture* texture;
        size_t quads;
        float firstX;
    };
    // Owned by the fixture, which must outlive this backend since every draw call writes through
    // the pointer.
    std::vector<Batch>* out;
    explicit BatchLog(std::vector<Batch>* sink) : out(sink) {}
    const char* name() const override { return "batch-log"; }
    // Counts up before returning, so the first handle is 1 and each texture gets its own nonzero
    // one.
    uint32_t createTexture(int, int, const uint8_t*) override { return ++handles_; }
    void destroyTexture(uint32_t) override {}
    void beginTarget(uint32_t handle, int, int, Size design) override { setCountedTarget(handle, design); }
    void clear(Color4F) override {}
    void drawQuads(const QuadCommand* first, size_t count) override {
        countBatch(first, count);
        out->push_back({first->texture.get(), count, first->quad[0].pos.x});
    }
    void endTarget() override {}
    // Nothing is rasterised here, so pixelAt() on this backend yields {-1, -1, -1, -1}.
    bool readPixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }

private:
    uint32_t handles_ = 0;
};

// Renders `root` through a real Renderer whose backend writes to `batches`, so tests can compare
// draw calls with the sprites they added.
class RendererTest : public ::testing::Test {
protected:
    // The renderer must be set before the textures are made, because they come from its cache.
    void SetUp() override {
        Director::reset();
        auto backend = std::make_unique<BatchLog>(&batches);
        Director::get().setRenderer(std::make_unique<Renderer>(std::move(backend)));
        // 2 × 2 pixels of 4 bytes, all opaque white.
        Image px{2, 2, std::vector<uint8_t>(16, 255)};
        a = renderer().textures().fromImage(px, "a");
        b = renderer().textures().fromImage(px, "b");
    }
    void TearDown() override { Director::reset(); }
    Renderer& renderer() { return Director::get().renderer(); }

    // Adds a sprite of `texture` at x (the batch log shows the first quad's x).
    Sprite* add(const TexturePtr& texture, float x, float globalZ = 0) {
        auto s = Sprite::createWithTexture(texture);
        s->setPosition(x, 100);
        s->setGlobalZOrder(globalZ);
        // `root` owns the sprite; the returned pointer lets a test change it further, such as its
        // blend.
        return root.addChild(std::move(s));
    }
    void render() {
        // Without this the log would run on from the previous render and the batch counts would
        // add up.
        batches.clear();
        // Target and design space have the same size, so one design unit is one pixel.
        renderer().renderFrame(root, 640, 1136, Size(640, 1136));
    }

    std::vector<BatchLog::Batch> batches;
    Node root;
    TexturePtr a, b;
};

}  // namespace

TEST_F(RendererTest, TwoHundredSpritesOfOneTextureAreOneDrawCall) {
    for (int i = 0; i < 200; ++i) add(a, float(i));
    render();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].quads, 200u);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer().lastFrameStats().commands, 200u);
}

TEST_F(RendererTest, CallsFollowTextureChangesOnly) {
    struct Case {
        const char* textures;
        size_t calls;
    } cases[] = {{"ab", 2}, {"aaabbbaa", 3}, {"abababab", 8}, {"aaaaabbbbb", 2}, {"", 0}};
    for (const Case& c : cases) {
        root.removeAllChildren();
        Director::get().tick();  // removed children go at the end of a frame
        // All sprites share x 0 and so overlap, which keeps a later one from joining an earlier
        // batch. Each run of equal letters is then one call: "aaabbbaa" gives aaa, bbb, aa, hence
        // 3.
        for (const char* t = c.textures; *t; ++t) add(*t == 'a' ? a : b, 0);
        render();
        EXPECT_EQ(batches.size(), c.calls) << c.textures;
    }
}

TEST_F(RendererTest, BlendOrProgramChangesSplitBatches) {
    add(a, 0);
    add(a, 1)->setBlendFunc(blend::erase);
    add(a, 2)->setBlendFunc(blend::erase);
    // Spans x 2 to 4 and overlaps the erase sprite at 1 to 3, so it cannot go back to the first
    // batch though texture and blend match.
    add(a, 3);
    render();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[1].quads, 2u);
}

TEST_F(RendererTest, GlobalZReordersStablyAndRegroups) {
    // Visit order a0 b1 a2 b3 a4; b goes on top, and each group keeps its visit order.
    add(a, 0);
    add(b, 1, 5);
    add(a, 2);
    add(b, 3, 5);
    add(a, 4);
    render();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, a.get());
    EXPECT_EQ(batches[0].quads, 3u);
    EXPECT_EQ(batches[1].texture, b.get());
    EXPECT_EQ(batches[1].quads, 2u);

    RenderQueue queue;
    for (float z : {3.f, 1.f, 3.f, 1.f, 2.f}) {
        // The x position holds the push index, so the order after sorting can be read back from
        // the quads.
        QuadCommand q = quad(float(queue.commands().size()), 0, 1, 1);
        q.globalZ = z;
        queue.push(q);
    }
    queue.sortByGlobalZ();
    std::vector<float> order;
    for (const auto& c : queue.commands()) order.push_back(c.quad[0].pos.x);
    // z 1 was pushed at 1 and 3, z 2 at 4, z 3 at 0 and 2; equal z keeps push order.
    EXPECT_EQ(order, (std::vector<float>{1, 3, 4, 0, 2}));
}

TEST_F(RendererTest, FramePixelsAreTheVisibleAreaOfTheQuads) {
    Image full{640, 1136, std::vector<uint8_t>(size_t(640) * 1136 * 4, 255)};
    auto screen = renderer().textures().fromImage(full, "full");
    // Centred on the screen at full size, each covers it exactly. Overlap is not deducted: two
    // whole quads and a half one make 2.5 screens.
    for (int i = 0; i < 2; ++i) root.addChild(Sprite::createWithTexture(screen))->setPosition(320, 568);
    // Parked out of play: contributes nothing.
    root.addChild(Sprite::createWithTexture(screen))->setPosition(100000, 100000);
    // Half on screen.
    root.addChild(Sprite::createWithTexture(screen))->setPosition(320 + 320, 568);
    render();
    EXPECT_DOUBLE_EQ(renderer().lastFrameStats().pixels, 2.5 * 640 * 1136);
    // The parked quad is not even sent to the backend.
    EXPECT_EQ(renderer().lastFrameStats().commands, 3u);

    // The figures are per frame, not running totals.
    render();
    EXPECT_DOUBLE_EQ(renderer().lastFrameStats().pixels, 2.5 * 640 * 1136);
}

TEST_F(RendererTest, CommandsJoinAnEarlierBatchOnlyPastQuadsTheyDoNotOverlap) {
    // Sprites are 2 × 2 around their x; "a@0" is a sprite of texture a at x 0.
    struct Case {
        const char* what;
        std::vector<std::pair<char, float>> sprites;
        // Quads per batch in drawing order. A sprite at 100 spans 99 to 101, so one at 102 (101 to
        // 103) shares only an edge with it and still may not pass.
        std::vector<size_t> batchSizes;
    } cases[] = {
        {"apart: the second a joins the first", {{'a', 0}, {'b', 100}, {'a', 200}}, {2, 1}},
        {"the second a lies on b: it stays above it", {{'a', 0}, {'b', 100}, {'a', 101}}, {1, 1, 1}},
        {"touching b counts as overlapping", {{'a', 0}, {'b', 100}, {'a', 102}}, {1, 1, 1}},
        {"a b on the moved a joins the b batch, which is drawn after it",
         {{'a', 0}, {'b', 100}, {'a', 200}, {'b', 201}},
         {2, 2}},
        {"each moves as far as it may", {{'a', 0}, {'b', 50}, {'a', 100}, {'b', 150}, {'a', 200}}, {3, 2}},
    };
    for (const Case& c : cases) {
        root.removeAllChildren();
        Director::get().tick();
        // add() puts every sprite at the same y, so x alone decides what overlaps.
        for (auto [t, x] : c.sprites) add(t == 'a' ? a : b, x);
        render();
        std::vector<size_t> sizes;
        for (const auto& batch : batches) sizes.push_back(batch.quads);
        EXPECT_EQ(sizes, c.batchSizes) << c.what;
    }
}
