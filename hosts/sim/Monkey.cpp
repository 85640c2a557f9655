#include "sim/Monkey.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SceneRegistry.h"
#include "scene/Director.h"
#include "scenes/ActivityFrame.h"
#include "sim/Finisher.h"
#include "sim/Liveness.h"
#include "sim/MonkeyChecks.h"
#include "sim/StateDump.h"

namespace sim {

// --- the checks -----------------------------------------------------------------------------------

FrameChecker::FrameChecker(SimSession& session, SimDriver& driver)
    : session_(session), knownClasses_(sceneClassNames()), owner_(getpid()) {
    checkWholeStore();
    driver.afterEachFrame([this] { afterFrame(); });
}

nlohmann::json FrameChecker::scenesJson() const {
    nlohmann::json scenes = nlohmann::json::object();
    for (const auto& [cls, frames] : sceneFrames_) scenes[cls] = frames;
    return scenes;
}

void FrameChecker::fail(const std::string& what) {
    if (failure_.empty()) failure_ = what;
}

void FrameChecker::checkWholeStore() {
    const int64_t now = engine::Director::get().clock().nowSeconds();
    for (const auto& [key, value] : engine::Director::get().store().entries())
        if (std::string bad = checkStoredKey(key, value, now); !bad.empty()) return fail(bad);
}

void FrameChecker::afterFrame() {
    if (getpid() != owner_) return;
    const std::string cls = runningSceneClass();
    ++sceneFrames_[cls];
    if (std::find(knownClasses_.begin(), knownClasses_.end(), cls) == knownClasses_.end())
        fail("the running scene is " + (cls.empty() ? std::string("none") : cls) + ", not a scene class of the game");
    auto& store = engine::Director::get().store();
    const int64_t now = engine::Director::get().clock().nowSeconds();
    if (WatchedStore* watched = session_.watchedStore()) {
        const auto written = watched->takeWritten();
        // One read of the whole store for the frame, not one per key: each is a query of the file.
        const auto entries = written.empty() ? decltype(store.entries()){} : store.entries();
        for (const std::string& key : written) {
            // Every key is written through a typed setter, so the read of its entry keeps the type.
            for (const auto& [k, value] : entries) {
                if (k != key) continue;
                if (std::string bad = checkStoredKey(k, value, now); !bad.empty()) fail(bad);
                break;
            }
        }
    }
    if (const engine::Scene* scene = engine::Director::get().runningScene())
        if (std::string bad = findBadNode(*scene); !bad.empty()) fail(bad);
}

std::string stateHash(nlohmann::json dump) {
    // What happened since the previous dump is a log, not the state: a run that dumps more often
    // is still in the same state.
    dump.erase("host");
    dump.erase("urls");
    dump["audio"].erase("effects");
    return hashText(dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string hashText(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

namespace {

// --- what the monkey does -------------------------------------------------------------------------

constexpr float kWidth = 640, kHeight = 1136;

// Relative weights of the kinds of event.
enum class Event { TapNode, TapAnywhere, Drag, Scrub, Stray, Wait, Back, HostReply, HostAny, Network, Away, Guided };
struct Weight {
    Event event;
    int weight;
};
constexpr Weight kWeights[] = {
    {Event::TapNode, 36}, {Event::TapAnywhere, 8}, {Event::Drag, 14},      {Event::Scrub, 10},
    {Event::Wait, 8},     {Event::Back, 3},        {Event::HostReply, 18}, {Event::HostAny, 3},
    {Event::Network, 1},  {Event::Away, 1},        {Event::Stray, 2},      {Event::Guided, 12},
};

// The host methods whose calls a phone's host answers with a callback later.
const char* const kRewardMethods[] = {"showRewardedAd",          "ShowrewardUnityAds",
                                      "displayAppLovinRewardAd", "displayStartAppRewardAd",
                                      "displayFacebookRewardAd", "displayIronSourceRewardAd"};
const char* const kFullMethods[] = {"showinterstitialAd",    "ShowFullUnityAds",      "displayAppLovinFullAd",
                                    "displayStartAppFullAd", "displayFacebookFullAd", "displayIronSourceFullAd"};
const char* const kBannerMethods[] = {"showBannerAd",
                                      "displayAppLovinBennerAd",
                                      "showStartAppBannerAds",
                                      "displayFacebookBennerAd",
                                      "displayIronSourceBannerAd",
                                      "showUnityBannerAd"};

template <size_t N>
bool isOneOf(const std::string& name, const char* const (&names)[N]) {
    return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return name == n; }) !=
           std::end(names);
}

struct Box {
    float x0, y0, x1, y1;
    const std::string* name;
    int tag;
};

// The game's check marks and the tag of one that is done.
constexpr const char* kMarkName = "check_Marks[";
constexpr int kDoneTag = 10;

float area(const Box& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); }

// The boxes of the named nodes of the running scene that lie (partly) on the screen, hidden ones too:
// a scene's hit areas are hidden sprites. Whole-screen pieces (backdrops) are no target.
void collectTargets(const engine::Node& node, std::vector<Box>& out) {
    if (!node.name().empty()) {
        const engine::Rect r = node.worldBoundingBox();
        const Box b{std::max(0.f, r.origin.x),
                    std::max(0.f, r.origin.y),
                    std::min(kWidth, r.origin.x + r.size.width),
                    std::min(kHeight, r.origin.y + r.size.height),
                    &node.name(),
                    node.tag()};
        if (b.x1 - b.x0 >= 1 && b.y1 - b.y0 >= 1 && b.x1 - b.x0 < kWidth * 0.95f) out.push_back(b);
    }
    for (const auto& child : node.children()) collectTargets(*child, out);
}

const ActivityFrame* runningActivity() {
    const engine::Scene* scene = engine::Director::get().runningScene();
    return scene ? dynamic_cast<const ActivityFrame*>(scene->mainLayer()) : nullptr;
}

class Monkey {
public:
    // `guided`: besides the random events, the finisher's next gesture, often cut short (with liveness).
    Monkey(SimSession& session, uint32_t seed, bool guided)
        : session_(session), rng_(seed ^ 0x6d6f6e6bu), guided_(guided) {}

    // The script lines of the next event.
    std::vector<std::string> nextEvent() {
        takeHostCalls();
        std::vector<std::string> lines;
        switch (pickEvent()) {
            case Event::TapNode:
                lines.push_back("tap " + point(nodePoint()));
                break;
            case Event::TapAnywhere:
                lines.push_back("tap " + point(anyPoint()));
                break;
            case Event::Drag: {
                const engine::Vec2 from = chance(80) ? nodePoint() : anyPoint();
                const engine::Vec2 to = chance(60) ? nodePoint() : anyPoint();
                lines.push_back("drag " + point(from) + " " + point(to) + " " + std::to_string(between(2, 16)));
                break;
            }
            case Event::Scrub: {
                // A finger that takes something and rubs it to and fro, as painting, wiping and plucking
                // want: mostly over the check marks a step still waits for, else over any target.
                const engine::Vec2 from = nodePoint();
                std::vector<Box> areas = pendingMarks();
                if (areas.empty() || chance(30)) areas = {nodeBox()};
                lines.push_back("down " + point(from));
                lines.push_back("frames 1");
                for (int i = between(6, 30); i > 0; --i) {
                    lines.push_back("move " + point(inside(areas[next() % areas.size()])));
                    lines.push_back("frames 1");
                }
                lines.push_back("up " + point(inside(areas[next() % areas.size()])));
                lines.push_back("frames 1");
                break;
            }
            case Event::Stray: {
                // What a platform may deliver around a scene change or a system gesture: a finger held
                // down a long while, or a touch event of a finger the game never saw go down.
                const char* const words[] = {"down ", "move ", "up "};
                const int word = between(0, 2);
                lines.push_back(words[word] + point(chance(50) ? nodePoint() : anyPoint()));
                lines.push_back("frames " + std::to_string(between(1, 90)));
                if (word == 0 && chance(70)) lines.push_back("up " + point(anyPoint()));
                break;
            }
            case Event::Wait:
                lines.push_back("frames " + std::to_string(between(10, 240)));
                break;
            case Event::Back:
                lines.push_back("back");
                break;
            case Event::HostReply:
                if (!replies_.empty()) {
                    lines.push_back(replies_.front());
                    replies_.pop_front();
                } else {
                    lines.push_back(anyCallback());
                }
                break;
            case Event::HostAny:
                lines.push_back(anyCallback());
                break;
            case Event::Network:
                // Mostly back online: offline the game cannot unlock anything with a video.
                if (!online_ || chance(20)) online_ = !online_;
                lines.push_back(std::string("hostset NetworkisConnected ") + (online_ ? "true" : "false"));
                break;
            case Event::Guided: {
                // What a player who knows the rules would do next, often cut short: the finger lifts after a
                // random part of the stroke (a lemon half rubbed, a strip half placed), where soft-locks begin.
                const ActivityFrame* activity = runningActivity();
                const kit::Gesture g = activity ? activity->nextPlay() : kit::Gesture{};
                if (g.path.empty()) {
                    lines.push_back("frames " + std::to_string(between(10, 60)));
                    break;
                }
                const size_t length = chance(40) ? g.path.size() : size_t(between(1, int(g.path.size())));
                if (length == 1 && g.path.size() == 1) {
                    lines.push_back("tap " + point(g.path[0]));
                    break;
                }
                lines.push_back("down " + point(g.path[0]));
                lines.push_back("frames 1");
                for (size_t i = 1; i < length; ++i) {
                    lines.push_back("move " + point(g.path[i]));
                    lines.push_back("frames 1");
                }
                lines.push_back("up " + point(g.path[length - 1]));
                lines.push_back("frames 1");
                break;
            }
            case Event::Away:
                lines.push_back("background");
                lines.push_back("frames " + std::to_string(between(1, 120)));
                lines.push_back("foreground");
                break;
        }
        const int gap = between(0, 12);
        if (gap > 0) lines.push_back("frames " + std::to_string(gap));
        return lines;
    }

private:
    uint32_t next() { return rng_(); }
    int between(int low, int high) { return low + int(next() % uint32_t(high - low + 1)); }
    bool chance(int percent) { return int(next() % 100) < percent; }
    float within(float low, float high) { return low + (high - low) * float(next() % 10001) / 10000.f; }

    Event pickEvent() {
        int total = 0;
        for (const auto& w : kWeights) total += w.event == Event::Guided && !guided_ ? 0 : w.weight;
        int pick = between(0, total - 1);
        for (const auto& w : kWeights) {
            if (w.event == Event::Guided && !guided_) continue;
            if (pick < w.weight) return w.event;
            pick -= w.weight;
        }
        return Event::Wait;
    }

    engine::Vec2 anyPoint() { return {within(0, kWidth), within(0, kHeight)}; }

    engine::Vec2 inside(const Box& b) { return {within(b.x0, b.x1), within(b.y0, b.y1)}; }

    // The boxes of the running scene's check marks not yet done.
    static std::vector<Box> pendingMarks() {
        std::vector<Box> targets, pending;
        if (const engine::Scene* scene = engine::Director::get().runningScene()) collectTargets(*scene, targets);
        for (const Box& b : targets)
            if (b.name->rfind(kMarkName, 0) == 0 && b.tag != kDoneTag) pending.push_back(b);
        return pending;
    }

    // Any target's box, the whole screen when there is none.
    Box nodeBox() {
        std::vector<Box> targets;
        if (const engine::Scene* scene = engine::Director::get().runningScene()) collectTargets(*scene, targets);
        if (targets.empty()) return {0, 0, kWidth, kHeight, nullptr, 0};
        return targets[next() % targets.size()];
    }

    engine::Vec2 nodePoint() {
        std::vector<Box> targets;
        if (const engine::Scene* scene = engine::Director::get().runningScene()) collectTargets(*scene, targets);
        if (targets.empty()) return anyPoint();
        // The least touched of three (a button seldom pressed may lead somewhere new), then the smaller:
        // buttons and hit areas matter more often than panels.
        const std::string scene = runningSceneClass() + "/";
        const Box* best = nullptr;
        int bestCount = 0;
        for (int i = 0; i < 3; ++i) {
            const Box& b = targets[next() % targets.size()];
            const int count = touched_[scene + *b.name];
            if (!best || count < bestCount || (count == bestCount && area(b) < area(*best))) {
                best = &b;
                bestCount = count;
            }
        }
        ++touched_[scene + *best->name];
        return {within(best->x0, best->x1), within(best->y0, best->y1)};
    }

    // Design points with one decimal: what the replay file says is exactly what ran.
    static std::string point(engine::Vec2 p) {
        char text[48];
        std::snprintf(text, sizeof text, "%.1f %.1f", double(p.x), double(p.y));
        return text;
    }

    std::string bannerHeight() {
        char text[64];
        // A banner is a strip at the bottom: never more than a fifth of the screen.
        std::snprintf(text, sizeof text, "host bannerAdScaleGet %d %.1f", chance(50) ? 1 : 2,
                      double(within(0, kHeight / 5)));
        return text;
    }

    std::string anyCallback() {
        switch (between(0, 10)) {
            case 0:
                return "host soundOn";
            case 1:
                return "host soundOff";
            case 2:
                return bannerHeight();
            case 3:
                return "host admobAdReceive " + std::to_string(between(0, 3));
            case 4:
                return "host adViewWillPresentScreen " + std::to_string(between(0, 3));
            case 5:
                return "host adViewDidDismissScreen " + std::to_string(between(0, 3));
            case 6:
                return "host bannerAdScaleFaild";
            case 7:
                return "host bannerAdNotShow";
            case 8:
                return "host rewardAdShowDone";
            case 9:
                return "host rewardAdShowFailed";
            default:
                return chance(50) ? "host fulladCloseAnroid" : "host openadCloseAnroid";
        }
    }

    // The host's answers to the ad calls the game made since the last event wait in a queue.
    void takeHostCalls() {
        for (const auto& call : session_.host().takeCalls()) {
            if (isOneOf(call.name, kRewardMethods)) {
                if (chance(75)) replies_.push_back(chance(85) ? "host rewardAdShowDone" : "host rewardAdShowFailed");
            } else if (isOneOf(call.name, kFullMethods)) {
                if (chance(85)) replies_.push_back("host fulladCloseAnroid");
            } else if (isOneOf(call.name, kBannerMethods)) {
                if (chance(50)) replies_.push_back(chance(80) ? bannerHeight() : "host bannerAdNotShow");
            }
        }
        // A host answers each ad once; a long queue means the game asked far more often than we answer.
        while (replies_.size() > 8) replies_.pop_front();
    }

    SimSession& session_;
    std::mt19937 rng_;
    std::deque<std::string> replies_;
    std::map<std::string, int> touched_;  // "SCENE/node" -> how often a tap or drag aimed at it
    bool online_ = true;
    bool guided_;
};

// --- a crash still names its event ----------------------------------------------------------------

char g_crashNote[1024];
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
struct sigaction g_previous[std::size(kCrashSignals)];

// Names the event, then hands the signal on to whoever had it before (the sanitizer's report, or the
// default end), so that the crash still reports as it would have.
extern "C" void onCrash(int sig) {
    const ssize_t written = write(STDERR_FILENO, g_crashNote, strnlen(g_crashNote, sizeof g_crashNote));
    (void)written;
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
    raise(sig);
}

void catchCrashes(bool on) {
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (!on) {
            sigaction(kCrashSignals[i], &g_previous[i], nullptr);
            continue;
        }
        struct sigaction mine {};
        mine.sa_handler = onCrash;
        sigemptyset(&mine.sa_mask);
        sigaction(kCrashSignals[i], &mine, &g_previous[i]);
    }
}

// The replay being written. With no name given it is a new private file in the temporary folder, never
// one already there (another user may have put a link in its place). A file that could not be written
// whole is no replay: the first error is kept.
class ReplayFile {
public:
    ReplayFile(const std::string& named, uint32_t seed) {
        int fd;
        if (named.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/bride-monkey-" + std::to_string(seed) + "-XXXXXX.sim";
            fd = mkostemps(path_.data(), 4, O_NOFOLLOW | O_CLOEXEC);  // O_CREAT | O_EXCL, mode 0600
        } else {
            path_ = named;
            fd = ::open(named.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        }
        file_ = fd < 0 ? nullptr : fdopen(fd, "w");
        if (!file_) {
            error_ = errno;
            if (fd >= 0) ::close(fd);
        }
    }
    ~ReplayFile() { close(); }
    ReplayFile(const ReplayFile&) = delete;
    ReplayFile& operator=(const ReplayFile&) = delete;

    void write(const std::string& text) {
        if (file_ && !error_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) error_ = errno;
    }
    // Hands what is written to the system: a crash must leave the event that caused it in the file.
    void flush() {
        if (file_ && !error_ && std::fflush(file_) != 0) error_ = errno;
    }
    void close() {
        if (file_ && std::fclose(file_) != 0 && !error_) error_ = errno;
        file_ = nullptr;
    }
    const std::string& path() const { return path_; }
    // "" while every byte went out; else why not.
    std::string error() const {
        if (!error_) return "";
        return "cannot write the monkey's replay " + path_ + ": " + std::strerror(error_);
    }

private:
    std::string path_;
    FILE* file_ = nullptr;
    int error_ = 0;
};

void noteEvent(uint32_t seed, int64_t event, const std::string& replay) {
    std::snprintf(g_crashNote, sizeof g_crashNote, "monkey: seed %u, event %lld crashed the game; replay: %s\n", seed,
                  static_cast<long long>(event), replay.c_str());
}

}  // namespace

namespace {

// Whether an event's lines lift a finger: the moment most soft-locks begin.
bool liftsFinger(const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        if (line.rfind("up ", 0) == 0 || line.rfind("tap ", 0) == 0 || line.rfind("drag ", 0) == 0) return true;
    return false;
}

// The liveness checks of one run and what they cost.
struct LivenessTally {
    int64_t activityEvents = 0;
    int64_t due = 0;     // events after which a check was due
    int64_t checks = 0;  // checks played (the others met a signature already shown finishable)
    double wallSeconds = 0;
    double playSeconds = 0;
    nlohmann::json json() const {
        auto ms = [](double s) { return std::round(s * 1000) / 1000; };
        return {{"activityEvents", activityEvents},
                {"due", due},
                {"checks", checks},
                {"wallSeconds", ms(wallSeconds)},
                {"playSeconds", ms(playSeconds)}};
    }
};

}  // namespace

int runMonkey(SimSession& session, int64_t events, uint32_t seed, const std::string& replayName, std::ostream& out,
              int64_t liveness, const std::vector<std::string>& prefix) {
    ReplayFile replay(replayName, seed);
    const std::string& replayFile = replay.path();
    replay.write("# The monkey's run, seed " + std::to_string(seed) + ". Replay: bride-sim --check --seed " +
                 std::to_string(seed) + " FILE\n");
    replay.flush();
    const auto writeFailed = [&replay, &replayName] {
        if (replay.error().empty()) return false;
        std::cerr << "bride-sim: " << replay.error() << std::endl;
        std::error_code ec;
        if (replayName.empty() && !replay.path().empty()) std::filesystem::remove(replay.path(), ec);  // ours, cut off
        return true;
    };
    if (writeFailed()) return kExitFailed;
    catchCrashes(true);

    std::ostringstream quiet;  // the monkey prints no dumps of its own
    SimDriver driver(session, quiet);
    FrameChecker checker(session, driver);
    Monkey monkey(session, seed, liveness > 0);
    nlohmann::json failures = nlohmann::json::array();
    const auto failAt = [&failures](int64_t event, const std::string& what) {
        failures.push_back({{"event", event},
                            {"frame", engine::Director::get().frameCount()},
                            {"scene", runningSceneClass()},
                            {"what", what}});
    };
    // A fault the start sequence or the script before the monkey left is event 0's.
    if (!prefix.empty()) replay.write("# the script played before the monkey\n");
    for (const auto& line : prefix) {
        if (!checker.failure().empty()) break;
        replay.write(line + '\n');
        const Outcome outcome = driver.execute(*parseScriptLine(line).command);
        if (outcome.status != kExitOk) {
            catchCrashes(false);
            std::cerr << "bride-sim: " << outcome.message << std::endl;
            return outcome.status;
        }
    }
    replay.flush();
    if (writeFailed()) return kExitFailed;
    if (!checker.failure().empty()) failAt(0, checker.failure());
    int64_t done = 0;
    LivenessTally tally;
    std::set<std::string> finishable;  // signatures of states the finisher finished from
    for (int64_t n = 1; n <= events && checker.failure().empty(); ++n) {
        const auto lines = monkey.nextEvent();
        replay.write("# event " + std::to_string(n) + '\n');
        for (const auto& line : lines) replay.write(line + '\n');
        replay.flush();
        if (writeFailed()) {
            catchCrashes(false);
            return kExitFailed;
        }
        noteEvent(seed, n, replayFile);
        for (const auto& line : lines) {
            const auto parsed = parseScriptLine(line);
            const Outcome outcome =
                parsed.command ? driver.execute(*parsed.command) : Outcome{kExitMalformed, parsed.error};
            if (outcome.status != kExitOk) {
                catchCrashes(false);
                std::cerr << "bride-sim: the monkey made a line the driver refused: " << line << ": " << outcome.message
                          << std::endl;
                return kExitFailed;
            }
            if (!checker.failure().empty()) break;
        }
        done = n;
        if (!checker.failure().empty()) {
            failAt(n, checker.failure());
            break;
        }
        if (liveness <= 0 || !activityRunning()) continue;
        ++tally.activityEvents;
        if (!liftsFinger(lines) && tally.activityEvents % liveness != 0) continue;
        ++tally.due;
        if (finishable.count(livenessSignature())) continue;
        const auto began = std::chrono::steady_clock::now();
        const LivenessCheck check = checkLiveness(session, driver, finishable);
        tally.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ++tally.checks;
        tally.playSeconds += check.playSeconds;
        if (check.crashed) {
            failAt(n, "the finisher crashed playing on from this state");
            break;
        }
        if (check.ran && check.result.end == FinishEnd::Finished)
            finishable.insert(check.path.begin(), check.path.end());
        // A state the finisher cannot finish, or one whose check never answered: kept with its replay.
        const bool stuck = check.ran && check.hang.empty() && check.result.end == FinishEnd::Stuck;
        if (stuck || !check.hang.empty()) {
            nlohmann::json dump = buildDump(
                {session.audio(), &session.host(), &session.openedUrls(), session.runtime().isInBackground()});
            const std::string hash = stateHash(dump);
            failures.push_back(
                {{"kind", stuck ? "soft-lock" : "hang"},
                 {"event", n},
                 {"frame", engine::Director::get().frameCount()},
                 {"scene", runningSceneClass()},
                 {"what", stuck ? "soft-lock: the finisher could not finish " + check.result.scene + " in " +
                                      std::to_string(int(kFinishLimitSeconds)) + " s (" + check.result.stuckIn + ")"
                                : check.hang},
                 {"replay", replayFile},
                 {"hash", hash},
                 {"dump", std::move(dump)}});
            break;
        }
    }
    catchCrashes(false);
    if (failures.empty()) {
        if (const Outcome end = driver.finish(); end.status != kExitOk) failAt(done, end.message);
    }
    if (failures.empty()) {
        checker.checkWholeStore();
        if (!checker.failure().empty()) failAt(done, checker.failure());
    }

    const std::string hash = stateHash(
        buildDump({session.audio(), &session.host(), &session.openedUrls(), session.runtime().isInBackground()}));
    replay.write("dump\n");
    replay.close();
    if (writeFailed()) return kExitFailed;
    nlohmann::json line{
        {"monkey", events}, {"seed", seed}, {"hash", hash}, {"scenes", checker.scenesJson()}, {"failures", failures}};
    if (liveness > 0) line["liveness"] = tally.json();
    out << line.dump() << std::endl;
    if (!failures.empty()) {
        const auto& f = failures.front();
        std::cerr << "monkey: seed " << seed << ", event " << f["event"].get<int64_t>() << ": "
                  << f["what"].get<std::string>() << "\nreplay: " << replayFile << std::endl;
        return kExitFailed;
    }
    if (replayName.empty()) {
        std::error_code ec;
        std::filesystem::remove(replayFile, ec);
    }
    return kExitOk;
}

}  // namespace sim
