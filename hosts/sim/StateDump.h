#pragma once
// The driver's `dump`: the running game's state as one JSON object.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Audio.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "common/RecordingHost.h"

namespace sim {

// What happened since the previous dump, gathered by the driver.
struct DumpSources {
    engine::RecordingAudio* audio = nullptr;
    RecordingHost* host = nullptr;
    std::vector<std::string>* openedUrls = nullptr;
    bool background = false;  // the app is in the background
};

// The dump object; takes (and so clears) the effects, host calls and opened links it reports.
nlohmann::json buildDump(const DumpSources& sources);

// One node as the dump shows it.
nlohmann::json describeNode(const engine::Node& node);
// Every named node under `root` (itself included) by name; the first in visit order wins a name.
std::map<std::string_view, const engine::Node*> namedNodes(const engine::Node& root);
nlohmann::json describeNamedNodes(const engine::Node& root);
// The running scene's own members (its `scene_State`): an empty object for a scene that describes none.
nlohmann::json describeSceneState();
nlohmann::json stateListToJson(const engine::StateList& list);
nlohmann::json hostValueToJson(const HostValue& v);
// A float as the shortest decimal that reads back as the same float (0.1f dumps as 0.1).
double tidyFloat(float f);
// A double that holds a float exactly is shown as that float (stored floats round-trip through double).
double tidyDouble(double d);
// How many nodes are in the tree under `root`, itself included.
size_t countNodes(const engine::Node& root);

}  // namespace sim
