// Loading images without their transparent margin, packing small ones into atlas pages, drawing only
// their tiles that show and gathering batches past quads they do not overlap change nothing a player can
// see: every registered scene is shot on the GL backend at the same moments with all off (whole images of
// their own, every batch in order) and with all on. Images drawn texel on pixel give the same pixels to
// the bit; smoothly sampled ones (scaled, turned, between pixels) may differ by one step of 8 bits in a
// rare pixel, where the filter weights round the other way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "app/SceneRegistry.h"
#include "app/SceneRegistry.h"
#include "common/RecordingHost.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "render/Backends.h"
#include "render/EglContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace {

using namespace engine;

constexpr int kWidth = 640, kHeight = 1136;
// An entrance under way, its last moves, and the scene at rest.
constexpr int kShotFrames[] = {18, 90, 240};

struct SceneShots {
    std::vector<std::vector<uint8_t>> shots;
    size_t textureBytes = 0;
    uint64_t drawCalls = 0;  // of the last shot
    double pixels = 0;       // drawn in the last shot
};

// Runs the scene from a fresh start and shoots it at each of kShotFrames; false when no GL can be had.
bool shootScene(const std::string& className, bool optimised, SceneShots& run, std::string& why) {
    auto backend = makeGlesOffscreenBackend(kWidth, kHeight, &why);
    if (!backend) return false;
    auto renderer = std::make_unique<Renderer>(std::move(backend));
    renderer->textures().setTrimming(optimised);
    renderer->textures().setPacking(optimised);
    renderer->setBatchReordering(optimised);
    RecordingHost host;
    LogCapture quiet;
    RuntimeServices services;
    services.clock = std::make_unique<VirtualClock>();
    services.audio = std::make_unique<RecordingAudio>();
    services.store = makeMemoryStore();
    services.renderer = std::move(renderer);
    services.assetRoot = BRIDE_ASSET_DIR;
    services.seed = 1;
    services.host = &host;
    services.firstScene = [&] { return createSceneByClass(className); };
    Runtime runtime;
    if (!runtime.start(std::move(services), why)) return false;
    Director& d = Director::get();
    int frame = 0;
    for (int at : kShotFrames) {
        for (; frame < at; ++frame) runtime.step();
        d.render();
        RenderBackend& b = d.renderer().backend();
        b.beginTarget(0, kWidth, kHeight, d.designSize());
        std::vector<uint8_t> px;
        EXPECT_TRUE(b.readPixels(0, 0, kWidth, kHeight, px));
        b.endTarget();
        run.shots.push_back(std::move(px));
    }
    run.textureBytes = d.renderer().textures().bytesInUse();
    run.drawCalls = d.renderer().lastFrameStats().drawCalls;
    run.pixels = d.renderer().lastFrameStats().pixels;
    runtime.stop();
    return true;
}

struct Difference {
    size_t pixels = 0;
    int largest = 0;  // on any channel
    size_t first = 0;
};

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
        if (worst == 0) continue;
        if (d.pixels++ == 0) d.first = i / 4;
        d.largest = std::max(d.largest, worst);
    }
    return d;
}

bool hasPicture(const std::vector<uint8_t>& shot) {
    for (size_t i = 0; i < shot.size(); i += 4)
        if (shot[i] || shot[i + 1] || shot[i + 2]) return true;
    return false;
}

}  // namespace

TEST(OptimisedShots, EveryRegisteredSceneLooksTheSameWithTrimmedImagesAndGatheredBatches) {
    if (!std::filesystem::exists(std::filesystem::path(BRIDE_ASSET_DIR) / "manifest.json"))
        GTEST_SKIP() << "no generated asset set in " << BRIDE_ASSET_DIR;
    const auto classes = sceneClassNames();
    ASSERT_FALSE(classes.empty());
    size_t wholeBytes = 0, trimmedBytes = 0;
    double wholePixels = 0, trimmedPixels = 0;
    for (const std::string& name : classes) {
        SCOPED_TRACE(name);
        SceneShots whole, trimmed;
        std::string why;
        if (!shootScene(name, false, whole, why)) GTEST_SKIP() << "no GL run: " << why;
        ASSERT_TRUE(shootScene(name, true, trimmed, why)) << why;
        ASSERT_EQ(whole.shots.size(), trimmed.shots.size());
        for (size_t i = 0; i < whole.shots.size(); ++i) {
            EXPECT_TRUE(hasPicture(whole.shots[i])) << "frame " << kShotFrames[i] << " shows nothing";
            ASSERT_EQ(whole.shots[i].size(), trimmed.shots[i].size());
            const Difference d = compare(whole.shots[i], trimmed.shots[i]);
            const std::string where = "frame " + std::to_string(kShotFrames[i]) + ": " + std::to_string(d.pixels) +
                                      " pixels differ, first at (" + std::to_string(d.first % kWidth) + ", " +
                                      std::to_string(d.first / kWidth) + ")";
            EXPECT_LE(d.largest, 1) << where;
            EXPECT_LE(d.pixels, size_t(kWidth * kHeight / 2000)) << where;  // 0.05 % of the screen
        }
        EXPECT_LE(trimmed.textureBytes, whole.textureBytes);
        EXPECT_LE(trimmed.drawCalls, whole.drawCalls);
        EXPECT_LE(trimmed.pixels, whole.pixels);
        wholeBytes += whole.textureBytes;
        trimmedBytes += trimmed.textureBytes;
        wholePixels += whole.pixels;
        trimmedPixels += trimmed.pixels;
    }
    // The comparison means something only if images were trimmed. (Batches gather only where quads of one
    // image are scattered between others; the renderer's tests show that they do.)
    EXPECT_LT(trimmedBytes, wholeBytes);
    EXPECT_LT(trimmedPixels, wholePixels);
}
