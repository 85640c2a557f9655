// The first-scene check every host makes before the game starts.
#include <gtest/gtest.h>

#include "app/SceneRegistry.h"
#include "common/StartScene.h"

namespace {

// Checks unknownStartScene, which answers with an empty string when a start class may be used, and
// otherwise with a message that lists the choices. Its second argument adds a host's own classes
// to the registered ones.
TEST(StartScene, RegisteredHostOwnAndNoClassAreAccepted) {
    for (const std::string& name : sceneClassNames()) EXPECT_EQ(unknownStartScene(name), "") << name;
    EXPECT_EQ(unknownStartScene("Host_Own", {"Host_Own"}), "");
    EXPECT_EQ(unknownStartScene(""), "") << "no --start asks for no class";
}

TEST(StartScene, AnUnknownClassNamesEveryClassThereIs) {
    const std::string message = unknownStartScene("spa_view", {"Host_Own"});
    // Position 0 means the message begins this way, with the host's own class first.
    EXPECT_EQ(message.rfind("unknown scene class spa_view; the classes are Host_Own, ", 0), 0u) << message;
    for (const std::string& name : sceneClassNames())
        EXPECT_NE(message.find(" " + name), std::string::npos) << name << " is listed: " << message;
    EXPECT_NE(unknownStartScene("Host_Own"), "") << "a host's own class counts only for that host";
}

}  // namespace
