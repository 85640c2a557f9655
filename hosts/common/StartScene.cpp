/*
 * Joins the host's own scene names with the registered ones and looks the asked name up in that
 * one list.
 */
#include "common/StartScene.h"

#include <algorithm>

#include "app/SceneRegistry.h"
#include "common/Escaped.h"

std::string unknownStartScene(const std::string& className, const std::vector<std::string>& extra) {
    std::vector<std::string> names = extra;
    const std::vector<std::string> registered = sceneClassNames();
    names.insert(names.end(), registered.begin(), registered.end());
    if (className.empty() || std::find(names.begin(), names.end(), className) != names.end()) return {};
    std::string message = "unknown scene class " + escaped(className) + "; the classes are ";
    // The separator goes before each name but the first, so two names read "A, B".
    for (size_t i = 0; i < names.size(); ++i) message += (i ? ", " : "") + names[i];
    return message;
}
