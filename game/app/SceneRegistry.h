#pragma once
// Scene classes by name, so that a host can start any scene (`bride-sim --start Spa_View`).
// The table lives in SceneRegistry.cpp: one row per scene class.
#include <memory>
#include <string>
#include <vector>

#include "scene/Scene.h"

// A new scene of that class, or null when no such class exists.
std::unique_ptr<engine::Scene> createSceneByClass(const std::string& className);
std::vector<std::string> sceneClassNames();
