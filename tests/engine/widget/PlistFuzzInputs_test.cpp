// Inputs kept from fuzzing the particle-file reader: each must load or fail cleanly, never crash.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Log.h"
#include "render/RenderQueue.h"
#include "widget/ParticleSystem.h"
#include "WidgetFixture.h"

namespace {

struct KeptInput {
    const char* file;
    bool loads;
    const char* why;  // part of the log line when it does not load
    bool activeAfter4s = false;
};

const KeptInput kKept[] = {
    {"fuzz_bad_start_tag.plist", false, "not XML"},
    {"fuzz_bad_number.plist", false, "is not a number"},
    {"fuzz_not_base64.plist", false, "not base64"},
    {"fuzz_does_not_inflate.plist", false, "does not inflate"},
    {"fuzz_not_an_image.plist", false, "not an image"},
    // Duration -100: any negative duration emits for ever.
    {"fuzz_negative_duration.plist", true, "", true},
    // The key textureFileName given twice: the later one wins. Duration 0 ends emission at once.
    {"fuzz_loads_file.plist", true, "", false},
};

using PlistFuzzInputs = WidgetFixture;

TEST_F(PlistFuzzInputs, EachKeptInputLoadsOrFailsWithOneLine) {
    for (const KeptInput& k : kKept) {
        SCOPED_TRACE(k.file);
        engine::LogCapture log;
        auto ps = engine::ParticleSystem::create(k.file);
        ASSERT_EQ(ps->isLoaded(), k.loads);
        if (!k.loads) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(k.why), std::string::npos) << log.lines()[0];
            continue;
        }
        EXPECT_TRUE(log.lines().empty());
        for (int i = 0; i < 240; ++i) ps->update(1.0 / 60.0);
        EXPECT_EQ(ps->isActive(), k.activeAfter4s);
        EXPECT_EQ(ps->particleCount() > 0, k.activeAfter4s);
        engine::RenderQueue queue;
        ps->visit(queue, engine::Affine::identity(), 255);
        for (const auto& cmd : queue.commands())
            for (const auto& v : cmd.quad) ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
    }
}

}  // namespace
