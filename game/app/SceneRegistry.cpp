/*
 * Creates scenes from their class names by a linear search of one table, built on first use from
 * four fixed scenes and the activity rows. The name listing reads the same table, so it matches
 * what can be created.
 */
#include "app/SceneRegistry.h"

#include <algorithm>
#include <functional>

#include "activities/ActivityTable.h"
#include "scenes/Level_Screen.h"
#include "scenes/Main_Screen.h"
#include "scenes/SettingPanel.h"
#include "scenes/SplashScreen.h"

namespace {

struct SceneRow {
    const char* className;
    std::function<std::unique_ptr<engine::Scene>()> create;
};

// The scenes around the activities; the activities come from their per-level rows.
const std::vector<SceneRow>& rows() {
    static const std::vector<SceneRow> table = [] {
        std::vector<SceneRow> all = {
            {"SplashScreen", &SplashScreen::createScene},
            {"Main_Screen", &Main_Screen::createScene},
            {"Level_Screen", &Level_Screen::createScene},
            {"SettingPanel", &SettingPanel::createScene},
        };
        // Rows without a factory are left out. The lambda holds a reference to its row, so the
        // rows must stay in place as long as this static table lives.
        for (const ActivityRow& a : gameActivityRows())
            if (a.create) all.push_back({a.className, [&a] { return a.create(a); }});
        return all;
    }();
    return table;
}

}  // namespace

std::unique_ptr<engine::Scene> createSceneByClass(const std::string& className) {
    // The first match wins, so a fixed scene hides an activity of the same name.
    for (const SceneRow& row : rows())
        if (className == row.className) return row.create();
    return nullptr;
}

std::vector<std::string> sceneClassNames() {
    std::vector<std::string> names;
    for (const SceneRow& row : rows()) names.emplace_back(row.className);
    std::sort(names.begin(), names.end());
    return names;
}
