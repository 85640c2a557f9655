// Every scene the game can run loads only files that the generated asset set has.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SceneRegistry.h"
#include "game/scenes/ShellTestKit.h"

TEST(SceneAssets, EveryRegisteredSceneFindsEveryFileItNames) {
    if (!std::filesystem::exists(std::filesystem::path(BRIDE_ASSET_DIR) / "manifest.json"))
        GTEST_SKIP() << "no generated asset set in " << BRIDE_ASSET_DIR;
    const auto classes = sceneClassNames();
    ASSERT_FALSE(classes.empty());
    for (const std::string& name : classes) {
        SCOPED_TRACE(name);
        ShellWorld world([&] { return createSceneByClass(name); });
        ASSERT_EQ(world.sceneClass(), name);
        world.wait(12.0);  // entrances, timed effects and the splash's hand-over
        for (const std::string& e : world.director().files().errors()) ADD_FAILURE() << name << ": " << e;
        world.director().files().clearErrors();
    }
}
