#pragma once
// Asset lookup under one asset root, and the strict-assets switch for tests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A file read by readRegularFile: its bytes, or why not.
struct FileRead {
    std::optional<std::vector<uint8_t>> bytes;  // empty on an error
    bool cut = false;                           // the file holds more than was read
    std::string error;                          // why there are no bytes
    int code = 0;                               // errno, when the system said why
};
// What to do with a file longer than the bound: fail without reading it, or read its start.
enum class LongerFile { Refuse, ReadStart };

// Reads at most `maxBytes` of a regular file: a folder, device or named pipe is an error (opened without
// blocking, so that a pipe cannot hold the caller up), as is, under Refuse, a longer file.
FileRead readRegularFile(const std::string& path, size_t maxBytes, LongerFile longer = LongerFile::Refuse);

class Files {
public:
    // Sets the folder asset names are looked up in; false (with one log line) when it is not a folder.
    bool setAssetRoot(const std::string& folder);
    const std::string& assetRoot() const { return root_; }
    // Full path of an asset name, or nullopt when there is no such file.
    std::optional<std::string> find(const std::string& name) const;
    bool exists(const std::string& name) const { return find(name).has_value(); }
    // Reads an asset whole; nullopt when it is missing, unreadable or longer than `maxBytes` (what a file
    // of its kind can need: nothing longer is read at all).
    std::optional<std::vector<uint8_t>> read(const std::string& name, size_t maxBytes) const;

    // A missing or damaged asset: logs one line naming it; under strict assets also records it as an error.
    void reportBadAsset(const std::string& name, const std::string& why);
    void setStrict(bool strict) { strict_ = strict; }
    bool strict() const { return strict_; }
    const std::vector<std::string>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }

    // Whether the files a scene of that class shows are on hand. They always are, but for a host that
    // fetches them by need (the web page): it sets a check, and the director holds a scene change on it.
    using SceneCheck = std::function<bool(const std::string& sceneClass)>;
    void setSceneCheck(SceneCheck check) { sceneCheck_ = std::move(check); }
    bool sceneReady(const std::string& sceneClass) const { return !sceneCheck_ || sceneCheck_(sceneClass); }

private:
    // The full path of a name by the lookup rules, or nullopt; it may still be no regular file.
    std::optional<std::string> resolve(const std::string& name) const;

    std::string root_;
    std::string resolvedRoot_;  // root_ with every link resolved, found when it is set
    bool strict_ = false;
    std::vector<std::string> errors_;
    SceneCheck sceneCheck_;
};

}  // namespace engine
