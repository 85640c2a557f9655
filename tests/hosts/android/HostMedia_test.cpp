// Sound and links through the host activity's methods: the names the host is given, the ids it gives
// back, and a host that lacks the methods.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "android/HostAudio.h"
#include "android/HostLinks.h"
#include "platform/Log.h"
#include "scene/Director.h"
#include "common/RecordingHost.h"

namespace {

namespace fs = std::filesystem;

// Hands out effect ids as a phone's sound pool does (its own numbering, not ours).
class EffectHost : public RecordingHost {
public:
    // The base class goes first, so the call is recorded as usual and a removed method stays not
    // found. Only a found audioPlayEffect gets an id, in steps of 7 from 100: 107, then 114.
    HostResult callStatic(const std::string& method, const std::string& signature, const HostArgs& args) override {
        HostResult r = RecordingHost::callStatic(method, signature, args);
        if (r.found && method == "audioPlayEffect") r.value = int32_t(nextId_ += 7);
        return r;
    }

private:
    int32_t nextId_ = 100;
};

class HostMedia : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        root_ = fs::temp_directory_path() / ("bride-host-media-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "sfx");
        // The contents are not real audio; these tests only need the files to exist.
        for (const char* name : {"Music_Sound.mp3", "sfx/tap.mp3"}) std::ofstream(root_ / name) << "sound";
        // The reset comes before the asset root is set, so that the root belongs to the fresh
        // director the tests will use.
        engine::Director::reset();
        ASSERT_TRUE(engine::Director::get().files().setAssetRoot(root_.string()));
    }
    void TearDown() override {
        engine::Director::reset();
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(HostMedia, SoundReachesTheHostByAssetNameWithItsIdsAndVolumes) {
    EffectHost host;
    android::HostAudio audio(&host);
    audio.playBackgroundMusic("Music_Sound.mp3", true);
    const unsigned tap = audio.playEffect("sfx/tap.mp3", false, 1.5f, -0.25f, 0.5f);
    // The id is the host's own first one, 100 + 7, passed through unchanged; stopEffect below must
    // hand the same number back.
    EXPECT_EQ(tap, 107u);
    audio.stopEffect(tap);
    audio.setBackgroundMusicVolume(0.05f);
    audio.setEffectsVolume(7.0f);  // out of range: the host is given 0..1
    audio.pauseAll();
    audio.resumeAll();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();

    struct Expected {
        const char* method;
        const char* signature;
        HostArgs args;
    };
    // The host gets floats widened to double, and the arguments are compared exactly. 1.5, -0.25
    // and 0.5 are the same in both types, but 0.05 is not, hence double(0.05f). The effects volume
    // was set to 7 and arrives as 1.
    const std::vector<Expected> expected = {
        {"audioPlayMusic", "(Ljava/lang/String;Z)V", {std::string("Music_Sound.mp3"), true}},
        {"audioPlayEffect", "(Ljava/lang/String;ZFFF)I", {std::string("sfx/tap.mp3"), false, 1.5, -0.25, 0.5}},
        {"audioStopEffect", "(I)V", {int32_t(107)}},
        {"audioSetMusicVolume", "(F)V", {double(0.05f)}},
        {"audioSetEffectsVolume", "(F)V", {1.0}},
        {"audioPauseAll", "()V", {}},
        {"audioResumeAll", "()V", {}},
        {"audioStopAllEffects", "()V", {}},
        {"audioStopMusic", "()V", {}},
    };
    const std::vector<RecordingHost::Call> calls = host.takeCalls();
    // Fatal, since the loop indexes both lists by the same position.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, expected[i].method) << i;
        EXPECT_EQ(calls[i].signature, expected[i].signature) << i;
        EXPECT_EQ(calls[i].args, expected[i].args) << i;
    }
    // The audio object keeps the volumes itself, already limited to the range, and does not ask
    // the host for them.
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.05f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
}

TEST_F(HostMedia, AMissingFileOrAHostWithoutSoundPlaysNothing) {
    engine::LogCapture log;
    EffectHost host;
    android::HostAudio audio(&host);
    // 0 stands for no effect. Neither the absent file nor the path that climbs out of the asset
    // folder gets as far as a host call.
    EXPECT_EQ(audio.playEffect("nope.mp3", false, 1, 0, 1), 0u);
    audio.playBackgroundMusic("../outside.mp3", true);
    EXPECT_TRUE(host.takeCalls().empty());
    EXPECT_TRUE(log.contains("asset \"nope.mp3\": sound not found"));

    // Now the file exists but the host lacks the method: the result is 0 again, and the attempt is
    // not among the recorded calls.
    host.removeMethod("audioPlayEffect");
    EXPECT_EQ(audio.playEffect("sfx/tap.mp3", false, 1, 0, 1), 0u);
    audio.stopEffect(0);  // what a skipped effect was given: not the host's to stop
    EXPECT_TRUE(host.takeCalls().empty());

    android::HostAudio noHost(nullptr);
    EXPECT_EQ(noHost.playEffect("sfx/tap.mp3", false, 1, 0, 1), 0u);
    // Without a host the volume is still remembered, so a later query agrees with what was set.
    noHost.setEffectsVolume(0);
    EXPECT_FLOAT_EQ(noHost.effectsVolume(), 0.0f);
}

TEST(HostLinks, OpeningALinkReportsWhatTheHostAnswers) {
    RecordingHost host;
    // The opener is shared by the process and keeps the address of this local host, so it has to
    // be replaced before the test ends.
    engine::setUrlOpener(android::hostUrlOpener(&host));
    const std::string page = "https://play.google.com/store/apps/developer?id=Vermaro";
    host.setAnswer("openUrl", true);
    EXPECT_TRUE(engine::openUrl(page));
    host.setAnswer("openUrl", false);
    EXPECT_FALSE(engine::openUrl(page));
    // A host without the method counts as a link that did not open, the same answer as an explicit
    // false.
    host.removeMethod("openUrl");
    EXPECT_FALSE(engine::openUrl(page));
    const std::vector<RecordingHost::Call> calls = host.takeCalls();
    // Three links were tried but only two calls recorded, because the last one found no method.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)Z");
    EXPECT_EQ(calls[0].args, HostArgs{page});
    engine::setUrlOpener(android::hostUrlOpener(nullptr));
    EXPECT_FALSE(engine::openUrl(page));
    engine::setUrlOpener(nullptr);
}

}  // namespace
