#pragma once
// Runs a program with an argument vector (no shell), standard input from a string, and collects
// its exit status, standard output and standard error. Shared by the host program tests.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testrun {

struct Result {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out, err;
};

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bride-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `argv` with `input` on standard input; `env` entries ("NAME=value") are added to the environment.
inline Result run(const std::vector<std::string>& argv, const std::string& input,
                  const std::vector<std::string>& env = {}) {
    TempDir io;
    const std::string in = io.file("in"), out = io.file("out"), err = io.file("err");
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> envStrings;
    // Entries given here replace the inherited ones of the same name.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& mine : env) replaced |= entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        if (!replaced) envStrings.push_back(entry);
    }
    for (const auto& e : env) envStrings.push_back(e);
    std::vector<char*> envp, args;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);

    Result r;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        r.err = "cannot start " + argv[0];
        return r;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    r.out = readWhole(out);
    r.err = readWhole(err);
    return r;
}

}  // namespace testrun

namespace testrun {

// A program fed line by line over a pipe, its output read as it comes.
class Interactive {
public:
    explicit Interactive(std::vector<std::string> argv) {
        int in[2], out[2];
        if (pipe(in) != 0) return;
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~Interactive() { finish(); }
    Interactive(const Interactive&) = delete;
    Interactive& operator=(const Interactive&) = delete;

    bool started() const { return pid_ > 0; }
    void send(const std::string& text) {
        if (toChild_ >= 0 && write(toChild_, text.data(), text.size()) < 0) return;
    }
    // One line of output (without its newline), or "" when none came within `timeoutMs`.
    std::string readLine(int timeoutMs) {
        while (buffer_.find('\n') == std::string::npos) {
            pollfd p{fromChild_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return "";
            char chunk[4096];
            const ssize_t n = read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return "";
            buffer_.append(chunk, size_t(n));
        }
        const size_t nl = buffer_.find('\n');
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
    }
    // Ends the input; the program runs on to its end.
    void endInput() {
        if (toChild_ >= 0) close(toChild_);
        toChild_ = -1;
    }
    // Ends the input and returns the exit status.
    int finish() {
        endInput();
        if (pid_ > 0) {
            int wstatus = 0;
            waitpid(pid_, &wstatus, 0);
            pid_ = 0;
            status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        }
        if (fromChild_ >= 0) close(fromChild_);
        fromChild_ = -1;
        return status_;
    }

private:
    pid_t pid_ = 0;
    int toChild_ = -1, fromChild_ = -1;
    int status_ = -1;
    std::string buffer_;
};

}  // namespace testrun
