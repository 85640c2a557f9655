#pragma once
// The activities in play, one row per level. The runtime installs the game's table (or a test's) before the
// first scene; the level screen lists these rows and each activity's frame takes its numbers from one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "scene/Scene.h"

// What a table check found: one line per problem, none when the table is sound.
using TableProblems = std::vector<std::string>;
// Whether the asset set has a file (its manifest).
using AssetCheck = std::function<bool(const std::string& file)>;

// One level's activity: its class, title and factory, the check of its tables, and the frame's numbers.
// The row is the activity's identity: its frame answers the class name and the level from it.
struct ActivityRow {
    int level;
    const char* className;
    const char* title = "";                                                      // on the level screen's button
    std::unique_ptr<engine::Scene> (*create)(const ActivityRow& row) = nullptr;  // null while not built
    TableProblems (*validate)(const AssetCheck& hasAsset) = nullptr;
    engine::Vec2 donePosition{585, 1075};
    bool doneHidden = true;
    int unlocksLevel = 0;                       // the level a Done press unlocks; 0 when the activity has no Done press
    bool touchOffOnDone = true;                 // global touch dispatching goes off on the Done press
    const char* tapSound = "tap button 2.mp3";  // played on the Done press
    double completionDelay = 0;                 // seconds from the Done press to the level screen
    const char* completionKey = "";
    const char* buttonImage = nullptr;  // the level screen's button; null: "Level_<level>.png"
};

// The level screen's button image of a row.
std::string levelButtonImage(const ActivityRow& row);

// Installs the rows in play, in level order (levels 1, 2, ...).
void setActivityRows(std::vector<ActivityRow> rows);
// The rows in play; empty until installed.
const std::vector<ActivityRow>& activityRows();
// The row of `level` in play; null for a level without one.
const ActivityRow* activityRow(int level);
// The row of `level` in `rows`; null when there is none.
const ActivityRow* findActivityRow(const std::vector<ActivityRow>& rows, int level);
