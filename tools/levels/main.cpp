// bride-levels OUT: writes the title of every level of the game's table, one a line in level order, for the
// asset generator's level buttons.
#include <cstdio>
#include <fstream>

#include "activities/ActivityTable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bride-levels OUT\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    for (const ActivityRow& row : gameActivityRows()) out << row.title << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "bride-levels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
