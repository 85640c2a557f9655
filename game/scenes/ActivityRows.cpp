/*
 * Keeps the installed activity rows in one function-local vector that the lookups here read, and
 * derives a button image from the level number when a row names none.
 */
#include "scenes/ActivityRows.h"

#include <cstdio>

namespace {
std::vector<ActivityRow>& installed() {
    static std::vector<ActivityRow> rows;
    return rows;
}
}  // namespace

// Replacing the rows invalidates row pointers that activityRow() handed out earlier.
void setActivityRows(std::vector<ActivityRow> rows) { installed() = std::move(rows); }

const std::vector<ActivityRow>& activityRows() { return installed(); }

const ActivityRow* activityRow(int level) { return findActivityRow(installed(), level); }

std::string levelButtonImage(const ActivityRow& row) {
    if (row.buttonImage) return row.buttonImage;
    char name[32];
    std::snprintf(name, sizeof name, "Level_%d.png", row.level);
    return name;
}

const ActivityRow* findActivityRow(const std::vector<ActivityRow>& rows, int level) {
    for (const ActivityRow& row : rows)
        if (row.level == level) return &row;
    return nullptr;
}
