#include "platform/OpenUrl.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Log.h"

extern char** environ;

namespace engine {

namespace {

std::mutex& openerMutex() {
    static std::mutex m;
    return m;
}

UrlOpener& currentOpener() {
    static UrlOpener opener;
    return opener;
}

// Waits for one child on a thread of its own, so that finished browsers leave no zombies
// and no other child of the process is reaped by mistake.
void reapLater(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

void setUrlOpener(UrlOpener opener) {
    std::lock_guard<std::mutex> lock(openerMutex());
    currentOpener() = std::move(opener);
}

bool openUrl(const std::string& url) {
    UrlOpener opener;
    {
        std::lock_guard<std::mutex> lock(openerMutex());
        opener = currentOpener();
    }
    if (!opener || url.empty()) return false;
    return opener(url);
}

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child gets no stdin and no stdout: the driver's stdout is a JSON stream.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    // Its own process group, so that a Ctrl-C meant for the game leaves the browser alone.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log("cannot start \"%s\": %s", argv[0].c_str(), std::strerror(rc));
        return false;
    }
    reapLater(pid);
    return true;
}

}  // namespace engine
