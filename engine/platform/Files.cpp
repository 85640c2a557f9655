#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The path with every link, "." and ".." resolved; nullopt when some part of it does not exist.
std::optional<std::string> resolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

// Whether `path` is `folder` or lies inside it (both resolved).
bool isInside(const std::string& path, const std::string& folder) {
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

}  // namespace

bool Files::setAssetRoot(const std::string& folder) {
    std::error_code ec;
    auto resolved = resolvedPath(folder);
    if (!resolved || !fs::is_directory(*resolved, ec)) {
        log("assets: \"%s\" is not a folder", folder.c_str());
        return false;
    }
    root_ = folder;
    resolvedRoot_ = *resolved;
    return true;
}

std::optional<std::string> Files::resolve(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    // Absolute names (pictures the game saved itself) are taken as they are.
    if (name.front() == '/') return name;
    // A relative name stays under the root once resolved: no "..", and no link inside the folder that
    // leads out of it.
    std::optional<std::string> root = root_.empty() ? resolvedPath(".") : resolvedRoot_;
    if (!root) return std::nullopt;
    auto path = resolvedPath(*root + "/" + name);
    if (!path || !isInside(*path, *root)) return std::nullopt;
    return path;
}

std::optional<std::string> Files::find(const std::string& name) const {
    auto path = resolve(name);
    struct stat info;
    if (!path || ::stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return path;
}

std::optional<std::vector<uint8_t>> Files::read(const std::string& name) const {
    auto path = resolve(name);
    if (!path) return std::nullopt;
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // One read of the size the file has (more only when the system hands it over in parts).
        bytes.emplace(size_t(info.st_size));
        size_t got = 0;
        while (got < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                bytes.reset();
                break;
            }
            if (n == 0) break;  // shorter than it was a moment ago
            got += size_t(n);
        }
        if (bytes) bytes->resize(got);
    }
    ::close(fd);
    return bytes;
}

void Files::reportBadAsset(const std::string& name, const std::string& why) {
    std::string line = "asset \"" + name + "\": " + why;
    logLine(line);
    if (strict_) errors_.push_back(line);
}

}  // namespace engine
