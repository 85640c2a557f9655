/*
 * Maps scene class names to the functions that create them, so a scene can be made from a string.
 * Both lookups read the one table in rows(), so a new row there is at once creatable and listed.
 */
#include "scenes/SceneRegistry.h"

#include <algorithm>

#include "activities/face_spa/Spa_View.h"
#include "activities/hair_garland/Gajra_View.h"
#include "scenes/Level_Screen.h"
#include "scenes/Main_Screen.h"
#include "scenes/SettingPanel.h"
#include "scenes/SplashScreen.h"

namespace {

struct SceneRow {
    const char* className;
    std::unique_ptr<engine::Scene> (*create)();
};

// One row per scene class: {"Level_Screen", &Level_Screen::createScene}.
const std::vector<SceneRow>& rows() {
    // Built on the first call and shared by later ones.
    static const std::vector<SceneRow> table = {
        {"SplashScreen", &SplashScreen::createScene},
        {"Main_Screen", &Main_Screen::createScene},
        {"Level_Screen", &Level_Screen::createScene},
        {"SettingPanel", &SettingPanel::createScene},
        {"Gajra_View", &Gajra_View::createScene},
        {"Spa_View", &Spa_View::createScene},
    };
    return table;
}

}  // namespace

// The match is exact, including case; an unknown name gives a null pointer that the caller must
// check for.
std::unique_ptr<engine::Scene> createSceneByClass(const std::string& className) {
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
