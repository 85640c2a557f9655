#pragma once
// Writing the asset folder: files rewritten only when their bytes change, and the manifest.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct ManifestEntry {
    std::string file;
    std::string kind;  // "image", "sound" or "particle"
    std::string group;
    int width = 0, height = 0;  // images only
};

// Writes bytes to path unless the file already holds exactly them; returns false on a write error.
// rewritten tells whether the file was (re)written.
bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, bool& rewritten);
// The manifest text: entries sorted by file name.
std::string manifestJson(std::vector<ManifestEntry> entries);

struct Options {
    std::string outDir;
    int threads = 0;  // 0: a few, from the machine
};

// Writes the whole set; returns the process exit status.
int generateAll(const Options& options);
// Prints every file name the tables produce, one a line, sorted.
int listAll();
// Tiles the images of a generated folder (optionally one group) into one labelled PNG.
int contactSheet(const std::string& fromDir, const std::string& outPng, const std::string& group);

// Stacks images ("file@x,y", centred on design points) on a design-sized canvas, to check that layers line up.
int composeScene(const std::string& fromDir, const std::string& outPng, const std::vector<std::string>& layers);

}  // namespace assetgen
