#include "sim/Liveness.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "scene/Director.h"
#include "scene/Sprite.h"
#include "sim/Monkey.h"
#include "sim/MonkeyChecks.h"
#include "sim/StateDump.h"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// What the copy has played so far, in memory shared with the parent: when the copy has to be killed, it
// tells a game stopped inside a frame from a tool too slow for its bound.
struct Progress {
    std::atomic<int64_t> frames{0};
    std::atomic<int64_t> gameMillis{0};      // game time played
    std::atomic<int64_t> lastFrameNanos{0};  // wall time of the last frame's end, since the fork
};

bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Reads to the end of the pipe, or until `deadline`: false when the deadline came first.
bool readAll(int fd, Clock::time_point deadline, std::string& text) {
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, int(std::min<int64_t>(left, 1000)));
        if (ready < 0 && errno != EINTR) return true;
        if (ready <= 0) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        text.append(buffer, size_t(n));
    }
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

// Why a copy killed at the bound had not answered.
std::string describeHang(const Progress& p, double waited) {
    const int64_t frames = p.frames.load();
    const double sinceFrame = waited - double(p.lastFrameNanos.load()) / 1e9;
    const std::string played =
        "game second " + seconds(double(p.gameMillis.load()) / 1000) + ", " + std::to_string(frames) + " frames";
    if (sinceFrame >= std::min(10.0, waited / 4))
        return "hang of the game: the finisher's copy was killed after " + seconds(waited) +
               " s of wall time with no frame ended in its last " + seconds(sinceFrame) + " s (" + played +
               "): the game stopped inside a frame or its next-play answer";
    return "hang of the tool: the finisher's copy was killed after " + seconds(waited) +
           " s of wall time while still playing (" + played + "): too slow for the bound";
}

// The copy's side: play on, say how it ended, and leave without running anything of the parent's exit.
[[noreturn]] void playInCopy(SimSession& session, SimDriver& driver, const std::set<std::string>& finishable, int out,
                             Progress* progress, Clock::time_point forked) {
    // The store file is the parent's: the copy writes only to memory.
    if (WatchedStore* store = session.watchedStore()) store->divertToMemory();
    const auto began = std::chrono::steady_clock::now();
    if (progress) {
        const double gameStart = engine::Director::get().elapsedSeconds();
        driver.afterEachFrame([progress, forked, gameStart] {
            progress->frames.fetch_add(1);
            progress->gameMillis.store(std::llround((engine::Director::get().elapsedSeconds() - gameStart) * 1000));
            progress->lastFrameNanos.store(
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - forked).count());
        });
    }
    std::vector<std::string> path;
    const FinishResult r = runFinisher(driver, kFinishLimitSeconds, [&finishable, &path] {
        path.push_back(livenessSignature());
        return finishable.count(path.back()) > 0;
    });
    const double play = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const nlohmann::json answer{{"end", int(r.end)},    {"scene", r.scene},     {"seconds", r.seconds},
                                {"touches", r.touches}, {"stuckIn", r.stuckIn}, {"play", play},
                                {"path", path}};
    const bool written = writeAll(out, answer.dump());
    _exit(written ? 0 : 1);
}

// A string as the dump's text shows it: plain ASCII as it is, anything else through the JSON writer.
void appendJsonString(std::string& text, const std::string& s) {
    const bool plain =
        std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (plain) {
        text += '"';
        text += s;
        text += '"';
    } else {
        text += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

// The text is the one stateHash would write for {"key": [...], "audio": {}} built from a whole dump, written
// straight from the scene: a dump's every node and the store are far more than the signature reads.
std::string livenessSignature() {
    auto& director = engine::Director::get();
    const engine::Scene* scene = director.runningScene();
    std::string text = "{\"audio\":{},\"key\":[";
    appendJsonString(text, runningSceneClass());
    text += ',';
    text += describeSceneState().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += director.dispatcher().isTouchEnabled() ? ",true" : ",false";
    for (const auto& [name, node] : scene ? namedNodes(*scene) : std::map<std::string_view, const engine::Node*>{}) {
        text += ",[";
        appendJsonString(text, node->name());
        text += node->isVisible() ? ",true," : ",false,";
        text += std::to_string(node->tag());
        text += ',';
        text += std::to_string(int(node->opacity()));
        text += ',';
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        appendJsonString(text, sprite ? sprite->imageFile() : std::string());
        text += ']';
    }
    text += "]}";
    return hashText(text);
}

double livenessWallLimit() {
    static const double limit = [] {
        const char* asked = std::getenv("BRIDE_LIVENESS_WALL_SECONDS");
        char* end = nullptr;
        const double value = asked ? std::strtod(asked, &end) : 0;
        return asked && end != asked && *end == '\0' && value > 0 ? value : 120.0;
    }();
    return limit;
}

LivenessCheck checkLiveness(SimSession& session, SimDriver& driver, const std::set<std::string>& finishable) {
    LivenessCheck check;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return check;
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    Progress* progress = shared == MAP_FAILED ? nullptr : new (shared) Progress;
    const auto forked = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]), close(pipeEnds[1]);
        if (progress) munmap(shared, sizeof(Progress));
        return check;
    }
    if (pid == 0) {
        close(pipeEnds[0]);
        playInCopy(session, driver, finishable, pipeEnds[1], progress, forked);
    }
    close(pipeEnds[1]);
    std::string answer;
    const bool answered = readAll(
        pipeEnds[0],
        forked + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(livenessWallLimit())),
        answer);
    close(pipeEnds[0]);
    // A copy that outlives the bound is killed, never waited on: it may never end.
    if (!answered) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    check.ran = true;
    if (!answered) {
        const double waited = std::chrono::duration<double>(Clock::now() - forked).count();
        check.hang = progress ? describeHang(*progress, waited) : "hang: the finisher's copy was killed at the bound";
        check.result.scene = runningSceneClass();
    }
    if (progress) munmap(shared, sizeof(Progress));
    if (!answered) return check;
    const auto parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || parsed.is_discarded()) {
        check.crashed = true;
        return check;
    }
    check.result.end = FinishEnd(parsed["end"].get<int>());
    check.result.scene = parsed["scene"].get<std::string>();
    check.result.seconds = parsed["seconds"].get<double>();
    check.result.touches = parsed["touches"].get<int64_t>();
    check.result.stuckIn = parsed["stuckIn"].get<std::string>();
    check.playSeconds = parsed["play"].get<double>();
    check.path = parsed["path"].get<std::vector<std::string>>();
    return check;
}

}  // namespace sim
