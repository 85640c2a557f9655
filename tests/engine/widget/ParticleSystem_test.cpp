/*
 * Tests how particle systems load from plist files, emit, age, move, draw and fail. Tests create a
 * system and step it by hand with run, or add it to the fixture's layer and let the director tick
 * it. The tests without the fixture reset the director themselves, before and after, when they
 * create a system. Broken variants of a good file are made by withKey, which swaps one key in its
 * text. Frame counts stand for seconds, so they hold only together with the durations and
 * lifespans in the fixture files.
 */
#include "widget/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "platform/Random.h"
#include "render/RenderQueue.h"
#include "WidgetFixture.h"

using engine::ParticleSystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Steps the system directly, with no scene or director, so the simulated time is exactly frames /
// 60 seconds: 30 frames are half a second.
void run(ParticleSystem& ps, int frames) {
    for (int i = 0; i < frames; ++i) ps.update(kFrame);
}

// Reads the bytes unchanged from the fixture folder, whatever the director's asset root is. A file
// that can't be opened gives an empty string, not an error.
std::string readFixture(const std::string& name) {
    std::ifstream in(widgetDataDir() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using ParticleSystemTest = WidgetFixture;

TEST_F(ParticleSystemTest, EmbeddedImageLoadsAndABurstEndsAfterItsDuration) {
    auto ps = ParticleSystem::create("burst_embedded.plist");
    ASSERT_TRUE(ps->isLoaded());
    ASSERT_TRUE(ps->texture());
    EXPECT_EQ(ps->texture()->width(), 4);  // the embedded image, though the named file is missing
    EXPECT_TRUE(ps->isActive());
    // 10 frames are 0.17 s, well inside the emission time, so particles must already be there.
    run(*ps, 10);
    EXPECT_GT(ps->particleCount(), 0);
    run(*ps, 25);  // 35 frames: past the 0.5 s of emission
    EXPECT_FALSE(ps->isActive());
    // Counted here, after emission has ended but before the particles die, so the upper bound at
    // the end of the test applies to a system that still has some.
    const int left = ps->particleCount();
    EXPECT_GT(left, 0);
    run(*ps, 90);  // the longest life is 1.2 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_LE(left, 30);
}

// 600 frames are 10 s, many lifetimes over, so particles that die must be replaced for the count
// to stay up.
TEST_F(ParticleSystemTest, ForeverKeepsEmittingAtItsRate) {
    auto ps = ParticleSystem::create("forever_file.plist");
    ASSERT_TRUE(ps->isLoaded());
    EXPECT_EQ(ps->texture()->file(), "spark.png");
    run(*ps, 600);
    EXPECT_TRUE(ps->isActive());
    // 20 particles living about a second each: the system stays close to full.
    EXPECT_GE(ps->particleCount(), 14);
    EXPECT_LE(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndRestartBeginsAfresh) {
    auto ps = ParticleSystem::create("forever_file.plist");
    // Stopped before the first update, so no particle has been born and none may appear later.
    ps->stop();
    run(*ps, 30);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->restart();
    EXPECT_TRUE(ps->isActive());
    run(*ps, 30);
    const int afterRestart = ps->particleCount();
    EXPECT_GT(afterRestart, 0);
    // This time particles are alive when emission stops. They are left to live out their time, for
    // which 120 frames, 2 s, must be enough.
    ps->stop();
    run(*ps, 120);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->restart();
    // restart emits nothing by itself: the system is active again, but its first particles come
    // with later updates.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleSystemTest, RadialParticlesCircleTheEmitterAtTheirRadius) {
    auto ps = ParticleSystem::create("radial_embedded.plist");
    ASSERT_TRUE(ps->isLoaded());
    run(*ps, 6);  // one particle every 0.1 s
    ASSERT_GE(ps->particleCount(), 1);
    // Positions are measured from the emitter, so the length of this vector is the radius of the
    // circle. Index 0 must still be the same particle after the next half second, or the angle
    // between the two readings would mean nothing.
    const engine::Vec2 start = ps->particlePosition(0);
    run(*ps, 30);  // half a second at 90 degrees a second
    const engine::Vec2 later = ps->particlePosition(0);
    EXPECT_NEAR(start.length(), 50, 0.01);
    EXPECT_NEAR(later.length(), 50, 0.01);
    // The remainder brings the difference into -180 to 180 degrees, as atan2 jumps at half a turn.
    // A particle going from 170 to -145 degrees gives -315, which becomes the true 45.
    const double turned = std::remainder(std::atan2(later.y, later.x) - std::atan2(start.y, start.x), 2 * M_PI);
    EXPECT_NEAR(turned * 180 / M_PI, 45, 0.5);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhenTheEmitterMoves) {
    auto ps = ParticleSystem::create("forever_file.plist");
    ps->setPosition(100, 100);
    run(*ps, 3);  // one particle every 0.05 s
    ASSERT_GE(ps->particleCount(), 1);
    const engine::Vec2 before = ps->particlePosition(0);
    // No update runs between the two readings, so the particle has no time to move. The emitter
    // goes 200 to the right, and a particle that stays put in the world is then 200 further left
    // as seen from it.
    ps->setPosition(300, 100);
    EXPECT_NEAR(ps->particlePosition(0).x, before.x - 200, 1e-3);
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerParticleWithOneTextureAndBlend) {
    auto ps = ParticleSystem::create("burst_embedded.plist");
    run(*ps, 12);
    engine::RenderQueue queue;
    ps->visit(queue, engine::Affine::identity(), 255);
    ASSERT_EQ(int(queue.commands().size()), ps->particleCount());
    for (const auto& cmd : queue.commands()) {
        EXPECT_EQ(cmd.texture, queue.commands()[0].texture);
        // The file asks for (source alpha, one); colours are premultiplied, so the source factor is one.
        EXPECT_EQ(cmd.blend, (engine::BlendFunc{engine::BlendFactor::One, engine::BlendFactor::One}));
    }
}

TEST_F(ParticleSystemTest, AllParticlesGoOutInOneDrawCall) {
    auto* ps = layer->addChild(ParticleSystem::create("forever_file.plist"));
    // The command count below equals the particle count only if no particle is left out for being
    // off screen, hence a place well inside it.
    ps->setPosition(320, 568);  // every particle on screen
    frames(30);
    ASSERT_GT(ps->particleCount(), 5);
    auto& d = engine::Director::get();
    d.render();
    EXPECT_EQ(d.renderer().lastFrameStats().drawCalls, 1u);
    EXPECT_EQ(d.renderer().lastFrameStats().commands, uint64_t(ps->particleCount()));
}

// Takes the first number the shared source gives after seed 7, seeds it again and runs the system.
// If loading or emitting drew even one number from that source, the next draw would be a later one
// in the sequence and differ from the expected one.
TEST_F(ParticleSystemTest, RunsInTheSceneWithoutTouchingTheSharedRandomSource) {
    engine::random::seed(7);
    const uint32_t expected = engine::random::engine()();
    engine::random::seed(7);
    auto* ps = layer->addChild(ParticleSystem::create("forever_file.plist"));
    frames(20);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_EQ(engine::random::engine()(), expected);
}

// Nothing is seeded between the two runs, so each system must bring its own repeatable randomness.
// Positions are compared exactly, without a tolerance.
TEST_F(ParticleSystemTest, SameFileGivesTheSameParticles) {
    auto a = ParticleSystem::create("burst_embedded.plist");
    auto b = ParticleSystem::create("burst_embedded.plist");
    run(*a, 20);
    run(*b, 20);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particlePosition(i), b->particlePosition(i));
}

struct BadFile {
    const char* name;
    // A std::string with its own length, as the binary case contains a zero byte that would end a
    // C string early.
    std::string text;
    const char* why;  // part of the log line
};

// Replaces a key and its value, from the key's tag to the end of the following line. This relies
// on the plist having the key on one line and its whole value on the next. An empty replacement
// removes both, and a key that isn't found leaves the text as it was, so a misspelt key would test
// the good file.
std::string withKey(const std::string& plist, const std::string& key, const std::string& replacement) {
    std::string out = plist;
    const std::string tag = "<key>" + key + "</key>";
    const size_t at = out.find(tag);
    if (at == std::string::npos) return out;
    const size_t valueEnd = out.find('\n', out.find('\n', at) + 1);
    out.replace(at, valueEnd - at, replacement);
    return out;
}

TEST(ParticleFiles, BadFilesGiveAnEmptySystemAndOneLogLine) {
    const std::string good = readFixture("burst_embedded.plist");
    // With an empty base, withKey would return empty text for each case built from it, and those
    // would fail for the wrong reason.
    ASSERT_FALSE(good.empty());
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
    char folderTemplate[] = "/tmp/particle_files_XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    // The folder will hold nothing but the plist, so the image file that the good plist names
    // can't stand in for a spoilt embedded one. The last case takes away both sources.
    const BadFile cases[] = {
        {"empty", "", "not XML"},
        {"binary", std::string("bplist00\x01\x02\x00", 11), "not XML"},
        {"no dict", "<?xml version=\"1.0\"?><plist><array/></plist>", "no <plist><dict>"},
        {"no maxParticles", withKey(good, "maxParticles", ""), "maxParticles"},
        {"no lifespan", withKey(good, "particleLifespan", ""), "particleLifespan"},
        {"number not a number", withKey(good, "duration", "<key>duration</key><real>soon</real>"), "duration"},
        {"infinite number", withKey(good, "speed", "<key>speed</key><real>inf</real>"), "speed"},
        {"image not base64", withKey(good, "textureImageData", "<key>textureImageData</key><string>@@@@</string>"),
         "base64"},
        {"image not gzip", withKey(good, "textureImageData", "<key>textureImageData</key><string>H4sIAAAA</string>"),
         "inflate"},
        {"image not an image",
         withKey(good, "textureImageData", "<key>textureImageData</key><string>aGVsbG8gd29ybGQ=</string>"),
         "not an image"},
        // A valid PNG of 5000 × 10 pixels.
        {"image too wide",
         withKey(
             good, "textureImageData",
             "<key>textureImageData</key><string>H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAliYBDuALK5ONiAZMS1Ld5A6qani2NIxZy3"
             "Bw0ZgbxDC77657LnL2AY6qDhPgNvOQOjan+BO4jr6ernss4poQkAinj7chIBAAA=</string>"),
         "pixels a side"},
        {"no image at all", withKey(withKey(good, "textureImageData", ""), "textureFileName", ""), "particle image"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // A reset director has lost its asset root, so the root is set again for each case.
        engine::Director::reset();
        ASSERT_TRUE(engine::Director::get().files().setAssetRoot(folder));
        // The stream is a temporary, closed and flushed at the end of this statement, before
        // create reads the file.
        std::ofstream(folder + "/bad_case.plist", std::ios::binary) << c.text;
        engine::LogCapture log;
        auto ps = ParticleSystem::create("bad_case.plist");
        EXPECT_FALSE(ps->isLoaded());
        EXPECT_FALSE(ps->isActive());
        // Restarting must not bring a system that failed to load to life. The log is checked only
        // after these calls, so the one line allowed covers loading, restart, update and drawing
        // together.
        ps->restart();
        ps->update(kFrame);
        EXPECT_EQ(ps->particleCount(), 0);
        engine::RenderQueue queue;
        ps->visit(queue, engine::Affine::identity(), 255);
        EXPECT_TRUE(queue.empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("bad_case.plist"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.why), std::string::npos) << log.lines()[0];
    }
    engine::Director::reset();
    std::filesystem::remove_all(folder);
}

TEST_F(ParticleSystemTest, ImageNamesOutsideTheAssetFolderAreRefused) {
    const std::string forever = readFixture("forever_file.plist");
    const std::string burst = readFixture("burst_embedded.plist");
    // An ASSERT can't be used in a lambda that returns a value, so a parse error is recorded with
    // EXPECT and a default definition returned.
    auto parse = [](const std::string& text) {
        std::string error;
        auto def = engine::parseParticleDefinition(std::vector<uint8_t>(text.begin(), text.end()), error);
        EXPECT_TRUE(def) << error;
        return def.value_or(engine::ParticleDefinition{});
    };
    // This points to an image that exists and that other tests load by its plain name, so the
    // refusal can only come from the form of the name.
    const std::string absolute = "<key>textureFileName</key><string>" + widgetDataDir() + "/spark.png</string>";
    {
        engine::LogCapture log;
        auto ps = ParticleSystem::create(parse(withKey(forever, "textureFileName", absolute)), "abs.plist");
        EXPECT_FALSE(ps->isLoaded());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("not a plain asset name"), std::string::npos) << log.lines()[0];
    }
    // With an embedded image to fall back on, the refused name costs nothing.
    const std::string upward = "<key>textureFileName</key><string>../data/spark.png</string>";
    auto ps = ParticleSystem::create(parse(withKey(burst, "textureFileName", upward)), "up.plist");
    ASSERT_TRUE(ps->isLoaded());
    EXPECT_EQ(ps->texture()->width(), 4);
}

TEST_F(ParticleSystemTest, ExtremeSettingsStayFiniteAndBounded) {
    using Def = engine::ParticleDefinition;
    struct Case {
        const char* name;
        // A plain function pointer, which works because none of the lambdas below captures
        // anything.
        void (*tweak)(Def&);
    };
    const Case cases[] = {
        {"tiny lifespan, many particles",
         [](Def& d) {
             // A life far shorter than a frame, 0.000001 s against about 0.0167 s, together with
             // the highest count permitted.
             d.lifespan = 1e-6f;
             d.maxParticles = engine::kMaxParticlesLimit;
         }},
        {"huge speeds and pulls",
         [](Def& d) {
             d.speed = 1e7f;
             d.gravity = {1e7f, -1e7f};
             d.radialAccel = 1e7f;
             d.tangentialAccel = -1e7f;
         }},
        {"radial spin and collapse",
         [](Def& d) {
             d.mode = Def::Mode::Radial;
             // About 167,000 degrees in a single frame, more than 460 full turns.
             d.rotatePerSecond = 1e7f;
             d.maxRadius = 1e7f;
             d.minRadius = -1e7f;
         }},
        {"no lifespan",
         [](Def& d) {
             // A lifespan of zero set in a definition loads, whereas a file that lacks the key is
             // refused in the bad-file test above.
             d.lifespan = 0;
             d.lifespanVariance = 0;
         }},
        {"negative sizes and colours",
         [](Def& d) {
             d.startSize = -50;
             d.finishSize = -1;
             d.startColor = {-3, 9, -1, 5};
             d.finishColorVariance = {9, 9, 9, 9};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Def d;
        d.maxParticles = 50;
        d.lifespan = 2;
        d.startSize = 8;
        d.startColor = {1, 1, 1, 1};
        d.textureFile = "spark.png";
        // Applied last, so that a case overrides the ordinary values set just before.
        c.tweak(d);
        auto ps = ParticleSystem::create(d, "extreme.plist");
        ASSERT_TRUE(ps->isLoaded());
        run(*ps, 120);
        EXPECT_LE(ps->particleCount(), d.maxParticles);
        engine::RenderQueue queue;
        ps->visit(queue, engine::Affine::identity(), 255);
        // Checks positions only. A case that draws nothing passes, as a very short life may leave
        // no particle to draw.
        for (const auto& cmd : queue.commands())
            for (const auto& v : cmd.quad) ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
    }
}

TEST(ParticleFiles, MissingFileIsNamedInTheLog) {
    engine::Director::reset();
    engine::LogCapture log;
    // create returns an object even when the file is missing, so callers ask isLoaded rather than
    // test for null.
    auto ps = ParticleSystem::create("no_such_effect.plist");
    EXPECT_FALSE(ps->isLoaded());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no_such_effect.plist"), std::string::npos);
    engine::Director::reset();
}

TEST(ParticleFiles, HugeParticleCountIsCut) {
    std::string error;
    // The number is larger than 32 bits can hold (4,294,967,295 at most), so it must be cut to the
    // limit and not wrap round to some smaller count.
    std::string text = withKey(readFixture("burst_embedded.plist"), "maxParticles",
                               "<key>maxParticles</key><integer>99999999999</integer>");
    auto def = engine::parseParticleDefinition(std::vector<uint8_t>(text.begin(), text.end()), error);
    ASSERT_TRUE(def) << error;
    EXPECT_EQ(def->maxParticles, engine::kMaxParticlesLimit);
}

}  // namespace

namespace {

// Every particle file of the generated asset set loads and emits once restarted.
TEST(ParticleFiles, GeneratedAssetSetLoadsAndEmits) {
    const std::filesystem::path assets = BRIDE_ASSET_DIR;
    // The generated assets may not have been built, in which case the test is skipped and not
    // failed.
    if (!std::filesystem::is_directory(assets)) GTEST_SKIP() << "no generated assets at " << assets;
    engine::Director::reset();
    ASSERT_TRUE(engine::Director::get().files().setAssetRoot(assets.string()));
    // Counts the files tried, as a folder without a single plist would otherwise pass.
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        if (entry.path().extension() != ".plist") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++seen;
        engine::LogCapture log;
        auto ps = ParticleSystem::create(name);
        ASSERT_TRUE(ps->isLoaded());
        EXPECT_TRUE(log.lines().empty());
        // Stop and restart put each effect at the beginning of its emission, and each must then
        // have a live particle after half a second.
        ps->stop();
        ps->restart();
        run(*ps, 30);
        EXPECT_GT(ps->particleCount(), 0);
    }
    EXPECT_GT(seen, 0);
    engine::Director::reset();
}

}  // namespace
