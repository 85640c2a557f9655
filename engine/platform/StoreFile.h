#pragma once
// File-system chores around the settings database: folders, modes, setting a damaged file aside.
#include <optional>
#include <string>

namespace engine::storefile {

// The database and its companions that SQLite keeps beside it in WAL mode.
inline constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// Creates the missing folders above `path` with mode 0700; false with `error` set on failure.
bool makeParentFolders(const std::string& path, std::string& error);
// Creates `path` if absent and sets it and any companions to mode 0600.
bool prepareFile(const std::string& path, std::string& error);
// Renames `path` (and its companions) to the first free "<path>.damaged-<N>"; returns that name.
std::optional<std::string> setAside(const std::string& path, std::string& error);

}  // namespace engine::storefile
