#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/Log.h"

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_.file("particles"));
        writeBytes(root_.file("DOT.png"), {'\x89', 'P', 'N', 'G'});
        writeBytes(root_.file("particles/star.plist"), {});
        // An assertion, because no lookup in the tests means anything without a root.
        ASSERT_TRUE(files_.setAssetRoot(root_.path()));
    }
    TempFolder root_;
    engine::Files files_;
};

TEST_F(FilesTest, FindsAndReadsOnlyFilesUnderTheRoot) {
    EXPECT_EQ(files_.find("DOT.png"), root_.file("DOT.png"));
    EXPECT_EQ(files_.read("DOT.png", 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(files_.read("particles/star.plist", 4), std::vector<uint8_t>{});  // empty, but there
    EXPECT_EQ(files_.find(root_.file("DOT.png")), root_.file("DOT.png"));       // absolute names as they are

    for (const char* absent : {"dot.png", "missing.mp3", "particles", "", "DOT.png/x"}) {
        EXPECT_FALSE(files_.find(absent).has_value()) << absent;
        EXPECT_FALSE(files_.read(absent, 4).has_value()) << absent;
    }
}

// A relative name is resolved and must stay under the root: links inside the folder may point within it,
// never out of it, and ".." never climbs out.
TEST_F(FilesTest, NamesResolvedOutsideTheRootAreNotFound) {
    TempFolder outside;
    writeBytes(outside.file("secret.png"), {'s'});
    namespace fs = std::filesystem;
    fs::create_symlink(outside.file("secret.png"), root_.file("leak.png"));
    fs::create_directory_symlink(outside.path(), root_.file("away"));
    fs::create_symlink(root_.file("DOT.png"), root_.file("alias.png"));
    fs::create_symlink("../DOT.png", root_.file("particles/up.png"));

    const std::string escaping = "../" + fs::path(outside.path()).filename().string() + "/secret.png";
    for (const std::string& name : {std::string("leak.png"), std::string("away/secret.png"), escaping,
                                    std::string("particles/../../") + escaping.substr(3)}) {
        EXPECT_FALSE(files_.find(name).has_value()) << name;
        EXPECT_FALSE(files_.read(name, 4).has_value()) << name;
    }
    for (const char* inside : {"alias.png", "particles/up.png", "particles/../DOT.png"})
        EXPECT_EQ(files_.read(inside, 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'})) << inside;
}

// An asset is read only up to what its kind can need: a longer file is not read at all, however long.
TEST_F(FilesTest, AFileLongerThanItsKindCanNeedIsNotRead) {
    EXPECT_FALSE(files_.read("DOT.png", 3).has_value());
    {
        std::ofstream huge(root_.file("huge.png"));  // 6 GB of holes: nothing to read, all of it to count
    }
    std::filesystem::resize_file(root_.file("huge.png"), 6ull << 30);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(files_.read("huge.png", 1 << 20).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

// Only a regular file is read, never waiting on a pipe, and within its bound.
TEST(ReadRegularFile, ReadsOnlyARegularFileWithinItsBound) {
    TempFolder dir;
    writeBytes(dir.file("five"), {'a', 'b', 'c', 'd', 'e'});
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    const struct {
        std::string path;
        size_t bound;
        engine::LongerFile longer;
        std::optional<std::vector<uint8_t>> bytes;
        bool cut;
        const char* error;
    } cases[] = {
        {dir.file("five"), 5, engine::LongerFile::Refuse, std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e'}, false, ""},
        {dir.file("five"), 4, engine::LongerFile::Refuse, std::nullopt, false, "larger than 4 bytes"},
        {dir.file("five"), 2, engine::LongerFile::ReadStart, std::vector<uint8_t>{'a', 'b'}, true, ""},
        {dir.file("pipe"), 10, engine::LongerFile::Refuse, std::nullopt, false, "not a regular file"},
        {dir.path(), 10, engine::LongerFile::ReadStart, std::nullopt, false, "not a regular file"},
        {"/dev/zero", 10, engine::LongerFile::ReadStart, std::nullopt, false, "not a regular file"},
        {dir.file("absent"), 10, engine::LongerFile::Refuse, std::nullopt, false, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.bound));
        const engine::FileRead read = engine::readRegularFile(c.path, c.bound, c.longer);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.cut, c.cut);
        EXPECT_EQ(read.error, c.error);
    }
    // A file the system says is empty but is not (as under /proc) is read up to the bound.
    const engine::FileRead status = engine::readRegularFile("/proc/self/status", 64, engine::LongerFile::ReadStart);
    ASSERT_TRUE(status.bytes.has_value()) << status.error;
    EXPECT_EQ(status.bytes->size(), 64u);
    EXPECT_TRUE(status.cut);
}

TEST_F(FilesTest, RootMustBeAFolder) {
    engine::LogCapture capture;
    // One path is a file and the other does not exist. Each is refused with one log line, hence
    // the two lines expected below.
    EXPECT_FALSE(files_.setAssetRoot(root_.file("DOT.png")));
    EXPECT_FALSE(files_.setAssetRoot(root_.file("nowhere")));
    EXPECT_EQ(files_.assetRoot(), root_.path());  // a bad root leaves the old one
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains(root_.file("nowhere")));
}

TEST_F(FilesTest, BadAssetLogsOneLineAndIsAnErrorOnlyWhenStrict) {
    engine::LogCapture capture;
    // Reported before strict is on, so it is only logged; switching strict on later does not turn
    // it into an error.
    files_.reportBadAsset("Spa_Bg.png", "missing");
    EXPECT_TRUE(files_.errors().empty());
    files_.setStrict(true);
    files_.reportBadAsset("towel.plist", "not a property list");
    files_.reportBadAsset("wash.mp3", "missing");

    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_NE(capture.lines()[0].find("Spa_Bg.png"), std::string::npos);
    // Three reports were logged but only the two made while strict count as errors, kept in the
    // order they came.
    ASSERT_EQ(files_.errors().size(), 2u);
    EXPECT_NE(files_.errors()[0].find("towel.plist"), std::string::npos);
    EXPECT_NE(files_.errors()[0].find("not a property list"), std::string::npos);
    EXPECT_NE(files_.errors()[1].find("wash.mp3"), std::string::npos);
    files_.clearErrors();
    EXPECT_TRUE(files_.errors().empty());
}
