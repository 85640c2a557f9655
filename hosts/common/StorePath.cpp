/*
 * Checks only the folder part of a store path; a bare file name such as settings.db has none and
 * passes.
 */
#include "common/StorePath.h"

#include <filesystem>

#include "common/Escaped.h"

std::string namedStoreFolderError(const std::string& store) {
    const std::filesystem::path folder = std::filesystem::path(store).parent_path();
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return "";
    return "cannot open the settings store " + escaped(store) + ": there is no folder " + escaped(folder.string());
}
