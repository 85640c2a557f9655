#include "platform/StoreFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/SettingsStore.h"

namespace engine {

namespace storefile {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
// Far more than any real run leaves behind; stops a runaway loop on a strange file system.
constexpr int kMaxSetAside = 10000;

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string describe(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

}  // namespace

bool makeParentFolders(const std::string& path, std::string& error) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string parent = path.substr(0, slash);
    for (size_t pos = 1; pos <= parent.size(); ++pos) {
        if (pos != parent.size() && parent[pos] != '/') continue;
        std::string prefix = parent.substr(0, pos);
        struct stat st;
        if (stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (mkdir(prefix.c_str(), kFolderMode) == 0 || errno == EEXIST) continue;
        error = describe("cannot create folder", prefix);
        return false;
    }
    struct stat st;
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "\"" + parent + "\" is not a folder";
        return false;
    }
    return true;
}

bool prepareFile(const std::string& path, bool& created, std::string& error) {
    created = false;
    // Only a regular file is ever opened, and never through a symlink: a store path that names a
    // device, a pipe or a link to someone else's file must not have its mode or bytes touched.
    for (const char* suffix : {"", kCompanionSuffixes[0], kCompanionSuffixes[1]}) {
        std::string name = path + suffix;
        struct stat st;
        if (lstat(name.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;
            error = describe("cannot look at", name);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "\"" + name + "\" is not a regular file";
            return false;
        }
    }
    // SQLite gives its -wal and -shm files the mode of the database, so creating the
    // database as 0600 before SQLite sees it keeps all three private.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        error = std::strerror(errno);
        return false;
    }
    created = true;
    bool ok = fchmod(fd, kFileMode) == 0;  // the umask may have narrowed it further; never wider
    if (!ok) error = describe("cannot set the mode of", path);
    close(fd);
    return ok;
}

namespace {

// Whether the open file is an SQLite database marked with our application id (read from its header).
bool isMarkedStore(int fd) {
    static constexpr char kMagic[] = "SQLite format 3";
    constexpr size_t kIdOffset = 68;
    unsigned char header[kIdOffset + 4];
    if (pread(fd, header, sizeof header, 0) != ssize_t(sizeof header)) return false;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
    const uint32_t id = uint32_t(header[kIdOffset]) << 24 | uint32_t(header[kIdOffset + 1]) << 16 |
                        uint32_t(header[kIdOffset + 2]) << 8 | uint32_t(header[kIdOffset + 3]);
    return int32_t(id) == kApplicationId;
}

// Opens `name` to look at it or change its mode: never through a link, never waiting on a pipe.
int openToLook(const std::string& name) { return open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }

// Takes away what 0600 does not allow and adds nothing: a store its owner made read-only stays so.
void tightenMode(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return;
    const mode_t mode = st.st_mode & 0777;
    if ((mode & kFileMode) != mode) fchmod(fd, mode & kFileMode);
}

// Whether `name` is there with more allowed than 0600 (looked at by name: no descriptor to close).
bool isLoose(const std::string& name) {
    struct stat st;
    return lstat(name.c_str(), &st) == 0 && (st.st_mode & 0777 & ~kFileMode) != 0;
}

}  // namespace

void tightenModes(const std::string& path) {
    // Nothing is opened when nothing is loose: another store of this process may have the file open.
    if (!isLoose(path) && !isLoose(path + kCompanionSuffixes[0]) && !isLoose(path + kCompanionSuffixes[1])) return;
    const int db = openToLook(path);
    if (db < 0) return;
    const bool ours = isMarkedStore(db);
    if (ours) tightenMode(db);
    close(db);
    if (!ours) return;
    for (const char* suffix : kCompanionSuffixes) {
        const int fd = openToLook(path + suffix);
        if (fd < 0) continue;
        tightenMode(fd);
        close(fd);
    }
}

bool hasCompanion(const std::string& path) {
    for (const char* suffix : kCompanionSuffixes)
        if (exists(path + suffix)) return true;
    return false;
}

bool isWriteProtected(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

std::optional<std::string> setAside(const std::string& path, std::string& error) {
    for (int n = 1; n <= kMaxSetAside; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        if (exists(aside)) continue;
        if (rename(path.c_str(), aside.c_str()) != 0) {
            error = describe("cannot rename", path);
            return std::nullopt;
        }
        // A log left beside a moved database would be replayed into the fresh one: move it too.
        for (const char* suffix : kCompanionSuffixes) {
            std::string companion = path + suffix;
            if (exists(companion) && rename(companion.c_str(), (aside + suffix).c_str()) != 0) {
                unlink(companion.c_str());
            }
        }
        return aside;
    }
    error = "no free name to set \"" + path + "\" aside";
    return std::nullopt;
}

}  // namespace storefile

std::string defaultStorePath(const std::string& appFolder) {
    const std::string inData = "/" + appFolder + "/settings.db";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + inData;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else {
        std::vector<char> buf(16384);
        struct passwd pw;
        struct passwd* found = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) return "settings.db";
    return home + "/.local/share" + inData;
}

}  // namespace engine
