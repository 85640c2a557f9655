#pragma once
// File-system chores around the settings database: folders, modes, setting a damaged file aside.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::storefile {

// SQLite's application_id of our settings database ("Brid"): a database without it is not ours to change.
inline constexpr int32_t kApplicationId = 0x42726964;

// The database and its companions that SQLite keeps beside it in WAL mode.
inline constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// Creates the missing folders above `path` with mode 0700; false with `error` set on failure.
bool makeParentFolders(const std::string& path, std::string& error);
// Checks that `path` and its companions are regular files (not symlinks) or absent, and creates `path`
// with mode 0600 when absent (`created` then says so). Changes nothing that is already there.
bool prepareFile(const std::string& path, bool& created, std::string& error);
// Takes from `path` and its companions what mode 0600 does not allow, when the file carries our mark:
// only regular files of this user, never through a link, and never adding a permission. Only before SQLite opens them:
// closing any descriptor of a file drops every lock this process holds on it, and another process could then delete the
// live log.
void tightenModes(const std::string& path);
// Whether a -wal or -shm lies beside `path`.
bool hasCompanion(const std::string& path);
// Whether the owner may not write `path`: a store made read-only on purpose.
bool isWriteProtected(const std::string& path);
// Renames `path` (and its companions) to the first free "<path>.damaged-<N>"; returns that name.
std::optional<std::string> setAside(const std::string& path, std::string& error);

}  // namespace engine::storefile
