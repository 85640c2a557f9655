// assetgen --levels FILE --out DIR [--threads N]   writes the placeholder asset set and DIR/manifest.json;
//                                                 FILE holds the level titles (bride-levels writes it)
// assetgen --list                            prints every file name the tables produce
// assetgen --contact-sheet OUT.png --from DIR [--group G]   tiles the images of DIR into one picture
// assetgen --compose OUT.png --from DIR FILE@X,Y ...         stacks images at design points
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Output.h"
#include "Tables.h"

int main(int argc, char** argv) {
    assetgen::Options options;
    std::string sheet, from, group, compose;
    std::vector<std::string> layers;
    bool list = false;
    std::string levelsFile;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        auto value = [&]() -> std::string { return k + 1 < argc ? argv[++k] : ""; };
        if (arg == "--out")
            options.outDir = value();
        else if (arg == "--levels")
            levelsFile = value();
        else if (arg == "--threads")
            options.threads = std::atoi(value().c_str());
        else if (arg == "--list")
            list = true;
        else if (arg == "--contact-sheet")
            sheet = value();
        else if (arg == "--from")
            from = value();
        else if (arg == "--group")
            group = value();
        else if (arg == "--compose")
            compose = value();
        else if (!compose.empty() && arg.find('@') != std::string::npos)
            layers.push_back(arg);
        else {
            std::fprintf(stderr, "assetgen: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (!levelsFile.empty()) {
        std::ifstream in(levelsFile);
        std::vector<std::string> titles;
        for (std::string line; std::getline(in, line);) titles.push_back(line);
        if (titles.empty()) {
            std::fprintf(stderr, "assetgen: no level titles in %s\n", levelsFile.c_str());
            return 2;
        }
        assetgen::setLevelTitles(std::move(titles));
    }
    // The level buttons are drawn from the game's titles: a set made without them would lack its buttons.
    if ((list || !options.outDir.empty()) && assetgen::levelTitles().empty()) {
        std::fprintf(stderr, "assetgen: --levels FILE is needed for the level buttons\n");
        return 2;
    }
    if (list) return assetgen::listAll();
    if (!sheet.empty() && !from.empty()) return assetgen::contactSheet(from, sheet, group);
    if (!compose.empty() && !from.empty()) return assetgen::composeScene(from, compose, layers);
    if (options.outDir.empty()) {
        std::fprintf(
            stderr,
            "usage: assetgen --levels FILE --out DIR | --list | --contact-sheet OUT.png --from DIR [--group G]\n");
        return 2;
    }
    return assetgen::generateAll(options);
}
