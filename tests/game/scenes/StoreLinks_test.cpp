#include "scenes/StoreLinks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

TEST(StoreLinks, FileValuesOverrideDefaultsAndBadValuesAreIgnored) {
    struct Case {
        const char* text;
        const char* gamePage;
        const char* developerPage;
    };
    const StoreLinks d = defaultStoreLinks();
    const Case cases[] = {
        {"", d.gamePage.c_str(), d.developerPage.c_str()},
        {"game_store_page = https://example.org/game\n# developer_page=https://x\n", "https://example.org/game",
         d.developerPage.c_str()},
        {"developer_page=market://dev?id=me\r\n", d.gamePage.c_str(), "market://dev?id=me"},
        {"game_store_page=javascript:alert(1)\n", d.gamePage.c_str(), d.developerPage.c_str()},
        {"game_store_page=https://a b\n", d.gamePage.c_str(), d.developerPage.c_str()},
        {"game_store_page=https://\n", d.gamePage.c_str(), d.developerPage.c_str()},
        {"game_store_page=https://a;rm -rf ~\n", d.gamePage.c_str(), d.developerPage.c_str()},
        {"no equals sign\nother_key=https://x\n", d.gamePage.c_str(), d.developerPage.c_str()},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        StoreLinks got = readStoreLinks(in, d);
        EXPECT_EQ(got.gamePage, c.gamePage) << c.text;
        EXPECT_EQ(got.developerPage, c.developerPage) << c.text;
    }
}

TEST(StoreLinks, PathFollowsTheEnvironment) {
    ::setenv("BRIDE_LINKS_FILE", "/tmp/links-test.conf", 1);
    EXPECT_EQ(storeLinksPath(), "/tmp/links-test.conf");
    ::unsetenv("BRIDE_LINKS_FILE");
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(storeLinksPath(), "/tmp/cfg/bride/links.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(storeLinksPath(), "/tmp/home/.config/bride/links.conf");
}

TEST(StoreLinks, ReadsTheConfiguredFileOnce) {
    const char* path = "/tmp/bride-links-test.conf";
    {
        FILE* f = std::fopen(path, "w");
        ASSERT_NE(f, nullptr);
        std::fputs("game_store_page=https://example.org/bride\n", f);
        std::fclose(f);
    }
    ::setenv("BRIDE_LINKS_FILE", path, 1);
    reloadStoreLinks();
    EXPECT_EQ(storeLinks().gamePage, "https://example.org/bride");
    EXPECT_EQ(storeLinks().developerPage, defaultStoreLinks().developerPage);
    std::remove(path);
    EXPECT_EQ(storeLinks().gamePage, "https://example.org/bride");
    ::unsetenv("BRIDE_LINKS_FILE");
    reloadStoreLinks();
}

}  // namespace
