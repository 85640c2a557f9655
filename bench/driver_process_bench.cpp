// bride-sim as a process, start included, as the suite and a developer run it: a ten-minute face-spa
// session (game seconds per wall second) and the whole-game play-through (its peak memory).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A run longer than this is taken for hung: it is killed and the benchmark fails.
constexpr int kRunLimitMs = 120000;

struct Run {
    bool ok = false;
    double peakMB = 0;
};

// Runs bride-sim with `args`, its output thrown away; the peak resident memory it reached.
Run runSim(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(BRIDE_SIM_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, BRIDE_SIM_PATH, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return {};
    // Waited for through a process descriptor, so that the wait has a bound and costs no polling.
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    pollfd p{fd, POLLIN, 0};
    if (fd < 0 || poll(&p, 1, kRunLimitMs) != 1) kill(pid, SIGKILL);
    if (fd >= 0) close(fd);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, double(usage.ru_maxrss) / 1024.0};
}

std::string writeScript(const std::string& name, const std::string& text) {
    const std::string path = "/tmp/bride_bench_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path) << text;
    return path;
}

void BM_DriverProcessFaceSpa600s(benchmark::State& state) {
    const std::string script = writeScript("spa.sim", "wait 600\n");
    double peak = 0, gameSeconds = 0;
    for (auto _ : state) {
        const Run r = runSim({"--start", "Spa_View", script});
        if (!r.ok) {
            state.SkipWithError("bride-sim failed");
            break;
        }
        peak = std::max(peak, r.peakMB);
        gameSeconds += 600;
    }
    std::remove(script.c_str());
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peak;
}

void BM_DriverProcessWholeGame(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        const Run r = runSim({"--strict-assets", BRIDE_PLAYTHROUGH_DIR "/whole_game.sim"});
        if (!r.ok) {
            state.SkipWithError("bride-sim failed");
            break;
        }
        peak = std::max(peak, r.peakMB);
    }
    state.counters["peak_MB"] = peak;
}

}  // namespace

BENCHMARK(BM_DriverProcessFaceSpa600s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DriverProcessWholeGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
