// Two runs write the same bytes, and a rerun leaves unchanged files alone.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "AssetSet.h"

// posix_spawn takes the child's environment as an argument; passing this one lets assetgen inherit
// the test's own.
extern char** environ;

using namespace assettest;

namespace {

// Blocks until assetgen has ended, so its output can be read on return. Gives the exit status, or
// -1 when the program cannot be spawned or a signal ends it.
int runAssetgen(const std::string& out) {
    const std::string program = std::string(BRIDE_BINARY_DIR) + "/tools/assetgen/assetgen";
    const std::string levels = std::string(BRIDE_BINARY_DIR) + "/level_titles.txt";
    std::vector<std::string> args = {program, "--levels", levels, "--out", out, "--threads", "2"};
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn; the null marks the end of the array.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(AssetDeterminism, AFreshRunMatchesTheBuiltSetByteForByte) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("assetgen-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(runAssetgen(dir.string()), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 30.0) << "the whole set on two threads";

    const auto built = loadManifest(), fresh = loadManifest(dir.string());
    ASSERT_EQ(built.size(), fresh.size());
    EXPECT_EQ(readBytes(dir / "manifest.json"), readBytes(assetDir() + "/manifest.json"));
    std::vector<std::string> differ;
    // readBytes gives nullopt for a file it cannot open, so one present on only one side counts as
    // different.
    for (const auto& [file, entry] : built)
        if (readBytes(assetDir() + "/" + file) != readBytes((dir / file).string())) differ.push_back(file);
    EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, first: " << (differ.empty() ? "" : differ[0]);

    // a second run into the same folder rewrites nothing
    struct stat before {
    }, after{};
    ::stat((dir / "spa_char.png").c_str(), &before);
    ::stat((dir / "Music_Sound.mp3").c_str(), &after);
    // Despite its name, after holds the music file's time from the first run.
    const auto musicBefore = after.st_mtim;
    ASSERT_EQ(runAssetgen(dir.string()), 0);
    struct stat charAfter {
    }, musicAfter{};
    ::stat((dir / "spa_char.png").c_str(), &charAfter);
    ::stat((dir / "Music_Sound.mp3").c_str(), &musicAfter);
    // A rewrite within the same second would show only in the nanoseconds.
    EXPECT_EQ(before.st_mtim.tv_nsec, charAfter.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, charAfter.st_mtim.tv_sec);
    EXPECT_EQ(musicBefore.tv_nsec, musicAfter.st_mtim.tv_nsec);
    fs::remove_all(dir);
}
