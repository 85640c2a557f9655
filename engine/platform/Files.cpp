#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

FileRead readRegularFile(const std::string& path, size_t maxBytes, LongerFile longer) {
    FileRead out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out.code = errno;
        out.error = std::strerror(errno);
        return out;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.error = "not a regular file";
    } else if (size_t(info.st_size) > maxBytes && longer == LongerFile::Refuse) {
        out.error = "larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // The size it has, one byte more to see whether it grew, and never past the bound.
        std::vector<uint8_t> bytes(std::min(size_t(info.st_size), maxBytes) + 1);
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.code = errno;
                out.error = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += size_t(n);
            if (got == bytes.size() && bytes.size() <= maxBytes) bytes.resize(std::min(maxBytes, 2 * bytes.size()) + 1);
        }
        if (out.error.empty()) {
            out.cut = got > maxBytes || size_t(info.st_size) > maxBytes;
            if (out.cut && longer == LongerFile::Refuse) {
                out.error = "larger than " + std::to_string(maxBytes) + " bytes";
            } else {
                bytes.resize(std::min(got, maxBytes));
                out.bytes = std::move(bytes);
            }
        }
    }
    ::close(fd);
    return out;
}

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

std::optional<std::vector<uint8_t>> Files::read(const std::string& name, size_t maxBytes) const {
    auto path = resolve(name);
    if (!path) return std::nullopt;
    return readRegularFile(*path, maxBytes).bytes;
}

void Files::reportBadAsset(const std::string& name, const std::string& why) {
    std::string line = "asset \"" + name + "\": " + why;
    logLine(line);
    if (strict_) errors_.push_back(line);
}

}  // namespace engine
