// bride-sim driven through its script lines, on its own test scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "hosts/sim/ProcessRun.h"

using nlohmann::json;

namespace {

// Each test writes a short script, feeds it to the simulator as a child process and checks the
// JSON lines it prints. Most go through runSim, which collects exit status and parsed output;
// linesOf adds the demand that the run succeeds, and lastDump adds a closing dump and keeps only
// that. A run is a new process, so no game state passes in memory from one to the next. Arguments
// given by a test replace the default list whole, so a test that adds an option must repeat the
// start scene or get the game's normal start.
const std::vector<std::string> kTestScene = {"--start", "EngineTestScene"};

struct SimRun {
    testrun::Result result;
    std::vector<json> lines;  // every line of standard output, as JSON
};

SimRun runSim(const std::string& script, std::vector<std::string> args = kTestScene) {
    args.insert(args.begin(), BRIDE_SIM_PATH);
    // The call returns only after the program has exited, so the output is complete before it is
    // split into lines.
    SimRun run{testrun::run(args, script), {}};
    std::istringstream out(run.result.out);
    // With false as the last argument a bad line becomes a discarded value instead of an
    // exception, so tests of failing runs can still look at the status.
    for (std::string line; std::getline(out, line);) run.lines.push_back(json::parse(line, nullptr, false));
    return run;
}

// Runs a script that must succeed and returns its JSON lines.
std::vector<json> linesOf(const std::string& script, std::vector<std::string> args = kTestScene) {
    SimRun run = runSim(script, std::move(args));
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed run
    // therefore still returns its lines, and callers check the count before indexing.
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    for (const auto& l : run.lines) EXPECT_FALSE(l.is_discarded()) << run.result.out;
    return run.lines;
}

json lastDump(const std::string& script, std::vector<std::string> args = kTestScene) {
    // The newline in front ends a script whose last line has none; after an empty script it is
    // just a blank line, which costs no frame.
    auto lines = linesOf(script + "\ndump\n", std::move(args));
    return lines.empty() ? json::object() : lines.back();
}

TEST(BrideSimScript, FrameArithmetic) {
    struct Case {
        const char* script;
        int frames;
    };
    // Time runs at 60 frames a second, rounded to the nearest frame: 0.01 s is 0.6 and gives 1,
    // 0.008 s is 0.48 and gives 0. A drag of n steps takes n + 2 frames, so 5 gives 7 and 0 gives
    // 2. Bare touch lines take none.
    const Case cases[] = {
        {"", 0},
        {"wait 1.0", 60},
        {"wait 0.5\nframes 3", 33},
        {"wait 0.01", 1},  // 0.6 frames rounds up
        {"wait 0.008", 0},
        {"frames 7", 7},
        {"tap 10 10", 2},
        {"drag 0 0 100 100 5", 7},
        {"drag 0 0 100 100 0", 2},
        {"back", 1},
        {"down 1 1\nmove 2 2\nup 3 3", 0},
        {"# wait 5\n\n   \nframes 2 # wait 5", 2},
    };
    for (const auto& c : cases) {
        const json d = lastDump(c.script);
        EXPECT_EQ(d["frame"], c.frames) << c.script;
        EXPECT_NEAR(d["t"].get<double>(), c.frames / 60.0, 1e-9) << c.script;
    }
}

TEST(BrideSimScript, FramesRunTheSceneAndTheClock) {
    const auto lines = linesOf("dump\nwait 1.0\ndump\n", {"--start", "EngineTestScene", "--now", "1000000"});
    ASSERT_EQ(lines.size(), 2u);
    // The difference is compared, so updates made before the first dump do not matter.
    EXPECT_EQ(lines[1]["scene_State"]["update_Count"].get<int>() - lines[0]["scene_State"]["update_Count"].get<int>(),
              60);
    // The option is in seconds, the dump in milliseconds: 1000000 becomes 1000000000, and one
    // second of waiting adds 1000.
    EXPECT_EQ(lines[0]["now"], 1000000000LL);
    EXPECT_EQ(lines[1]["now"], 1000001000LL);
}

TEST(BrideSimScript, EventsBeforeAFrameArriveInThatFrameInOrder) {
    const auto lines = linesOf(
        "down 10 20\nmove 30 40\nmove 50 60.5\nup 70 80\ndump\nframes 1\ndump\n"
        "back\ndump\n");
    ASSERT_EQ(lines.size(), 3u);
    // A dump runs no frame, so the four touches are still waiting here.
    EXPECT_EQ(lines[0]["scene_State"]["touch_Log"], "");
    EXPECT_EQ(lines[1]["scene_State"]["touch_Log"], "B10,20;M30,40;M50,60.5;E70,80;");
    // The box stays at the last move, 50,60.5; the release at 70,80 does not shift it.
    EXPECT_EQ(lines[1]["nodes"]["red_Box"]["x"], 50);
    EXPECT_EQ(lines[1]["nodes"]["red_Box"]["y"], 60.5);
    // No frames line is needed after back, which runs one frame itself.
    EXPECT_EQ(lines[2]["scene_State"]["key_Log"], "P;R;");
}

TEST(BrideSimScript, TapAndDragDeliverTheirTouchesFrameByFrame) {
    const auto lines = linesOf("tap 5 6\ndump\ndrag 0 0 100 50 2\ndump\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["scene_State"]["touch_Log"], "B5,6;E5,6;");
    // Two steps split the way to 100,50 into moves at 50,25 and 100,50, and the release repeats
    // the end point. The log keeps growing across dumps, so the tap is still in front.
    EXPECT_EQ(lines[1]["scene_State"]["touch_Log"], "B5,6;E5,6;B0,0;M50,25;M100,50;E100,50;");
    // One frame between the events: the per-frame counter saw each of them.
    EXPECT_EQ(lines[1]["frame"], 2 + 4);
}

TEST(BrideSimScript, DumpHasEveryMember) {
    const json d = lastDump("frames 1");
    for (const char* key : {"t", "frame", "scene", "touchEnabled", "background", "store", "globals", "audio", "host",
                            "nodes", "scene_State"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["scene"], "EngineTestScene");
    EXPECT_EQ(d["touchEnabled"], true);
    for (const char* key : {"music", "musicVolume", "effectsVolume", "effects"})
        EXPECT_TRUE(d["audio"].contains(key)) << key;
    EXPECT_TRUE(d["audio"]["effects"].is_array());
    EXPECT_TRUE(d["host"].is_array());
    EXPECT_TRUE(d["globals"].is_object());
    EXPECT_FALSE(d["globals"].empty());

    const json& red = d["nodes"]["red_Box"];
    for (const char* key :
         {"x", "y", "box", "visible", "opacity", "tag", "scaleX", "scaleY", "rotation", "z", "image", "actions"})
        EXPECT_TRUE(red.contains(key)) << key;
    EXPECT_EQ(red["box"], json({150, 250, 100, 100}));
    EXPECT_EQ(red["tag"], 7);
    EXPECT_EQ(red["z"], 1);
    EXPECT_EQ(red["visible"], true);
    EXPECT_EQ(red["actions"], 0);

    const json& blue = d["nodes"]["blue_Box"];
    EXPECT_EQ(blue["scaleX"], 2);
    EXPECT_EQ(blue["scaleY"], 2);
    EXPECT_EQ(blue["opacity"], 128);
    EXPECT_EQ(blue["actions"], 1);
    EXPECT_GT(blue["rotation"].get<double>(), 30);  // spinning since frame 1

    const json& dot = d["nodes"]["dot_Sprite"];
    EXPECT_EQ(dot["image"], "DOT.png");
    // A hidden node is still listed in the dump.
    EXPECT_EQ(dot["visible"], false);
    EXPECT_EQ(dot["z"], -1);
}

TEST(BrideSimScript, StoreLinesWriteTypedValues) {
    const json d = lastDump("store k_Int 31\nstore k_Float 0.5\nstore k_String \"APP # LOVIN\"\nstore k_Bool true");
    const json& s = d["store"];
    // JSON numbers compare equal across types (31 == 31.0), so the stored type needs a check of
    // its own.
    EXPECT_TRUE(s["k_Int"].is_number_integer());
    EXPECT_EQ(s["k_Int"], 31);
    EXPECT_TRUE(s["k_Float"].is_number_float());
    EXPECT_EQ(s["k_Float"], 0.5);
    EXPECT_EQ(s["k_String"], "APP # LOVIN");  // a # inside the string is no comment
    EXPECT_EQ(s["k_Bool"], true);
}

TEST(BrideSimScript, AKeyThatIsNotUtf8StillDumps) {
    // The byte ff never occurs in valid UTF-8, and the JSON library's default is to throw on such
    // a string when writing it out.
    const json d = lastDump("store bad\xff_Key 1");
    EXPECT_EQ(d["store"]["bad\xef\xbf\xbd_Key"], 1);  // shown with the replacement character
}

TEST(BrideSimScript, SeedSeedsTheSharedTwister) {
    for (uint32_t seed : {1u, 5u, 123456u}) {
        const json d = lastDump("", {"--start", "EngineTestScene", "--seed", std::to_string(seed)});
        std::mt19937 expected(seed);
        // This must be the generator's very first number: any draw made earlier during start-up
        // would shift it. The 64-bit cast keeps values above the signed 32-bit range positive.
        EXPECT_EQ(d["scene_State"]["random_Draw"], int64_t(expected())) << seed;
    }
}

TEST(BrideSimScript, StatsCountTheFrame) {
    const auto lines = linesOf("stats\n");
    ASSERT_EQ(lines.size(), 1u);
    const json& s = lines[0];
    for (const char* key : {"drawCalls", "quads", "pixels", "nodes", "textureBytes"})
        EXPECT_TRUE(s.contains(key)) << key;
    // The scene, its layer and three sprites; the hidden dot draws nothing.
    EXPECT_EQ(s["nodes"], 5);
    EXPECT_GE(s["quads"].get<int>(), 2);
    EXPECT_GE(s["drawCalls"].get<int>(), 2);  // two textures cannot share a call
    // Red 100 × 100 plus blue at scale 2: at least 10,000 + 40,000 units of area.
    EXPECT_GE(s["pixels"].get<double>(), 50000 - 1);
    // Two textures of 100 × 100 at 4 bytes a pixel make 80,000 bytes; scaling the blue box
    // enlarges its drawn area, not its texture.
    EXPECT_GE(s["textureBytes"].get<int64_t>(), 2 * 100 * 100 * 4);
}

TEST(BrideSimScript, AnswersEachLineOverAPipeBeforeTheInputEnds) {
    // A plain run hands over the whole input as a file and reads the output after the exit, so it
    // could not show that answers come while the input is still open.
    testrun::Interactive sim({BRIDE_SIM_PATH, "--start", "EngineTestScene"});
    ASSERT_TRUE(sim.started());
    sim.send("frames 3\ndump\n");
    // After ten seconds without a line the text is empty and parses as discarded, so the test
    // fails instead of hanging.
    const json first = json::parse(sim.readLine(10000), nullptr, false);
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(first["frame"], 3);
    sim.send("tap 1 1\ndump\n");
    const json second = json::parse(sim.readLine(10000), nullptr, false);
    ASSERT_FALSE(second.is_discarded());
    EXPECT_EQ(second["frame"], 5);
    // Closing the input is what ends the script; the exit status is collected after that.
    EXPECT_EQ(sim.finish(), 0);
}

}  // namespace

namespace {

TEST(BrideSimScript, AudioReportsMusicAndTheEffectsSinceThePreviousDump) {
    const auto lines = linesOf("tap 1 1\ntap 2 2\ndump\ndump\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["audio"]["music"], "engine_test_music.mp3");
    EXPECT_EQ(lines[0]["audio"]["effects"], json({"engine_test_tap.mp3", "engine_test_tap.mp3"}));
    // The first dump emptied the list, and nothing was played between the two.
    EXPECT_EQ(lines[1]["audio"]["effects"], json::array());
}

TEST(BrideSimScript, HostsetChangesWhatTheRecordingHostAnswers) {
    // The first dump takes whatever the start-up called.
    auto lines = linesOf(
        "dump\nback\ndump\nhostset NetworkisConnected false\nback\ndump\n"
        "hostset NetworkisConnected missing\nback\ndump\nhostset NetworkisConnected true\nback\ndump\n");
    ASSERT_EQ(lines.size(), 5u);
    // Without the start-up dump, line i matches answer i; the first answer is the one given before
    // any hostset.
    lines.erase(lines.begin());
    const char* answers[] = {"true", "false", "missing", "true"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i]["scene_State"]["network_Answer"], answers[i]) << i;
    // A call is listed once, in the dump after it; a missing method was never called.
    EXPECT_EQ(lines[0]["host"], json::parse(R"([{"name": "NetworkisConnected", "args": []}])"));
    EXPECT_EQ(lines[1]["host"].size(), 1u);
    EXPECT_EQ(lines[2]["host"], json::array());
}

TEST(BrideSimScript, HostCallbacksApplyAtTheStartOfTheNextFrame) {
    const auto lines = linesOf("store IsVideoComplated false\nhost rewardAdShowDone\ndump\nframes 1\ndump\n");
    ASSERT_EQ(lines.size(), 2u);
    // The callback has been read but no frame has run since, so the stored value is unchanged.
    EXPECT_EQ(lines[0]["store"]["IsVideoComplated"], false);
    EXPECT_EQ(lines[1]["store"]["IsVideoComplated"], true);
}

TEST(BrideSimScript, HostArgumentsThatDoNotFitAreMalformed) {
    // One argument too many, one of the wrong type, one too few.
    for (const char* line : {"host rewardAdShowDone 1", "host bannerAdScaleGet 2 tall", "host bannerAdScaleGet 2"}) {
        // The frames line in front puts the faulty line second, so the number in the message is
        // really tested.
        SimRun run = runSim(std::string("frames 1\n") + line + "\n");
        EXPECT_EQ(run.result.status, 2) << line;
        EXPECT_NE(run.result.err.find("line 2: host callback"), std::string::npos) << line << run.result.err;
    }
    // The frame after the callback makes it take effect within the run.
    SimRun ok = runSim("host bannerAdScaleGet 2 100.5\nframes 1\n");
    EXPECT_EQ(ok.result.status, 0) << ok.result.err;
}

}  // namespace

namespace {

TEST(BrideSimScript, InTheBackgroundTimePassesButNoFrameRunsAndTheSoundIsMuted) {
    const auto lines =
        linesOf("wait 11\ndump\nbackground\nwait 1.0\ndump\nbackground\nforeground\nframes 5\ndump\nforeground\ndump\n",
                {"--now", "1000"});
    // The four dumps are taken before leaving, while away, after the return and after a surplus
    // foreground.
    ASSERT_EQ(lines.size(), 4u);
    const json &before = lines[0], &away = lines[1], &back = lines[2], &stray = lines[3];
    EXPECT_EQ(before["scene"], "Main_Screen") << "the title screen has set the game's own volumes";
    EXPECT_EQ(before["background"], false);
    EXPECT_EQ(away["background"], true);
    EXPECT_EQ(away["frame"], before["frame"]) << "no frame runs in the background";
    EXPECT_EQ(away["now"].get<int64_t>() - before["now"].get<int64_t>(), 1000) << "the wall clock goes on";
    // The volume must start above zero, or the muted values below would prove nothing.
    EXPECT_GT(before["audio"]["musicVolume"], 0);
    EXPECT_EQ(away["audio"]["musicVolume"], 0);
    EXPECT_EQ(away["audio"]["effectsVolume"], 0);
    EXPECT_EQ(back["background"], false);
    // Background was sent twice but foreground once, and all 5 frames run: the calls are not
    // counted against each other.
    EXPECT_EQ(back["frame"].get<int>() - away["frame"].get<int>(), 5);
    EXPECT_EQ(back["audio"]["musicVolume"], before["audio"]["musicVolume"]);
    EXPECT_EQ(back["audio"]["effectsVolume"], before["audio"]["effectsVolume"]);
    EXPECT_EQ(stray["background"], false) << "a second foreground is ignored";
}

}  // namespace
