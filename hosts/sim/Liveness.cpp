#include "sim/Liveness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/Monkey.h"
#include "sim/MonkeyChecks.h"
#include "sim/StateDump.h"

namespace sim {
namespace {

bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, size_t(n));
    }
}

// The copy's side: play on, say how it ended, and leave without running anything of the parent's exit.
[[noreturn]] void playInCopy(SimSession& session, SimDriver& driver, const std::set<std::string>& finishable, int out) {
    // The store file is the parent's: the copy writes only to memory.
    if (WatchedStore* store = session.watchedStore()) store->divertToMemory();
    const auto began = std::chrono::steady_clock::now();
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

}  // namespace

std::string livenessSignature() {
    const nlohmann::json dump = buildDump({});
    nlohmann::json key = {dump["scene"], dump["scene_State"], dump["touchEnabled"]};
    for (const auto& [name, node] : dump["nodes"].items())
        key.push_back({name, node["visible"], node["tag"], node["opacity"], node.value("image", "")});
    return stateHash({{"key", key}, {"audio", nlohmann::json::object()}});
}

LivenessCheck checkLiveness(SimSession& session, SimDriver& driver, const std::set<std::string>& finishable) {
    LivenessCheck check;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return check;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]), close(pipeEnds[1]);
        return check;
    }
    if (pid == 0) {
        close(pipeEnds[0]);
        playInCopy(session, driver, finishable, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    const std::string answer = readAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    check.ran = true;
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
