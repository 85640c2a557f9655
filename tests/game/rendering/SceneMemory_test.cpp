// Texture memory follows the running scene, not the session: after a walk through every registered scene,
// each one holds about what it holds when the game starts on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/Runtime.h"
#include "app/SceneRegistry.h"
#include "app/SceneRegistry.h"
#include "common/RecordingHost.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace {

using namespace engine;

// The fresh reading and the one after a walk are both taken this many steps after the scene came,
// so that they compare the same moment of its life.
constexpr int kSettleFrames = 120;

class Game {
public:
    explicit Game(const std::string& first) {
        RuntimeServices services;
        services.clock = std::make_unique<VirtualClock>();
        services.audio = std::make_unique<RecordingAudio>();
        services.store = makeMemoryStore();
        services.assetRoot = BRIDE_ASSET_DIR;
        services.seed = 1;
        services.host = &host_;
        // The name is captured by value, since the runtime takes the services over and the
        // constructor's argument may be gone by a later call.
        services.firstScene = [first] { return createSceneByClass(first); };
        std::string error;
        EXPECT_TRUE(runtime_.start(std::move(services), error)) << error;
        settle();
    }
    ~Game() { runtime_.stop(); }
    void enter(const std::string& name) {
        Director::get().replaceScene(createSceneByClass(name));
        settle();
    }
    size_t textureBytes() const { return Director::get().renderer().textures().bytesInUse(); }

private:
    void settle() {
        for (int i = 0; i < kSettleFrames; ++i) runtime_.step();
    }
    // Declared before the runtime and so destroyed after it, because the services hold only a
    // plain pointer to it.
    RecordingHost host_;
    LogCapture quiet_;
    Runtime runtime_;
};

}  // namespace

TEST(SceneMemory, AfterAWalkEverySceneHoldsWhatItHoldsStartedFresh) {
    if (!std::filesystem::exists(std::filesystem::path(BRIDE_ASSET_DIR) / "manifest.json"))
        GTEST_SKIP() << "no generated asset set in " << BRIDE_ASSET_DIR;
    const auto classes = sceneClassNames();
    std::map<std::string, size_t> fresh;
    // The unnamed game ends with its statement, which stops its runtime before the next one starts
    // on the shared director.
    for (const std::string& name : classes) fresh[name] = Game(name).textureBytes();
    // There and back again: every scene entered after every other.
    Game game(classes.front());
    for (int round = 0; round < 2; ++round)
        for (const std::string& name : classes) {
            game.enter(name);
            // Up to a fifth more is allowed: 1000 bytes fresh let 1200 pass. The order matters, as
            // 12 / 10 alone is 1 in whole numbers.
            EXPECT_LE(game.textureBytes(), fresh[name] * 12 / 10) << name << " in round " << round;
        }
}
