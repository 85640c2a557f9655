/*
 * Builds the JSON snapshot of the running game that the driver prints for a dump. buildDump reads
 * the director's current scene, store and clock, and adds what the recording audio, the host and
 * the opened links have gathered. Node trees are walked recursively, and typed values from state
 * lists, the store and host calls pass through one conversion that shortens floats. Reading the
 * gathered events empties them, so two dumps in a row do not repeat an effect, a host call or a
 * link.
 */
#include "sim/StateDump.h"

#include <cstdio>
#include <cstdlib>

#include "scene/Director.h"
#include "scene/Sprite.h"

#include "core/Globals.h"

namespace sim {

// Tries 6 to 9 significant digits and keeps the first that converts back to f. 0.1f already
// matches at 6 digits as 0.1, while 16777216 needs 8, since 6 digits give 16777200 and 7 give
// 16777220. %g drops trailing zeros, so shorter decimals also come out of the first try.
double tidyFloat(float f) {
    char buf[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(f));
        const double d = std::strtod(buf, nullptr);
        if (float(d) == f) return d;
    }
    // Nine digits are enough to restore any float, so only NaN, which equals nothing, gets here.
    return double(f);
}

// The double nearest 0.1 changes when narrowed to float, so it is returned as it is;
// 0.10000000149011612 survives the trip and becomes 0.1.
double tidyDouble(double d) {
    const float f = float(d);
    return double(f) == d ? tidyFloat(f) : d;
}

namespace {

// A typed value as JSON; doubles that came from floats print as the float's shortest decimal.
template <class T>
nlohmann::json tidyJson(const T& x) {
    // Decided at compile time, because tidyDouble could not be compiled for the strings.
    if constexpr (std::is_same_v<T, double>)
        return tidyDouble(x);
    else
        return x;
}

}  // namespace

nlohmann::json hostValueToJson(const HostValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::json {
            using T = std::decay_t<decltype(x)>;
            // An empty value becomes JSON null; std::monostate has no conversion of its own.
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return tidyJson(x);
        },
        v);
}

nlohmann::json stateListToJson(const engine::StateList& list) {
    // Starting from an object makes an empty list dump as {} and not null. If a name occurs twice,
    // the later value replaces the earlier one.
    nlohmann::json out = nlohmann::json::object();
    // The names are captured by hand: clang 14 cannot capture a structured binding (the tsan build).
    for (const auto& [name, value] : list)
        std::visit([&out, &name = name](const auto& x) { out[name] = tidyJson(x); }, value);
    return out;
}

nlohmann::json describeNode(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    std::string image;
    // Nodes that are not sprites keep the key with an empty string, so each entry has the same
    // shape.
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) image = sprite->imageFile();
    return {
        {"x", tidyFloat(node.position().x)},
        {"y", tidyFloat(node.position().y)},
        {"box",
         {tidyFloat(box.origin.x), tidyFloat(box.origin.y), tidyFloat(box.size.width), tidyFloat(box.size.height)}},
        {"visible", node.isVisible()},
        {"opacity", int(node.opacity())},
        {"tag", node.tag()},
        {"scaleX", tidyFloat(node.scaleX())},
        {"scaleY", tidyFloat(node.scaleY())},
        {"rotation", tidyFloat(node.rotation())},
        {"z", node.localZOrder()},
        {"image", image},
        {"actions", node.numberOfRunningActions()},
    };
}

namespace {

// Visits a node before its children, and emplace leaves an existing key alone, so the first node
// met keeps a shared name. The keys are views and the values plain pointers into the tree: use the
// map only while the nodes live and keep their names.
void collectNamed(const engine::Node& node, std::map<std::string_view, const engine::Node*>& out) {
    if (!node.name().empty()) out.emplace(node.name(), &node);
    for (const auto& child : node.children()) collectNamed(*child, out);
}

nlohmann::json describeStore() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : engine::Director::get().store().entries())
        std::visit([&out, &key = key](const auto& x) { out[key] = tidyJson(x); }, value);
    return out;
}

nlohmann::json describeAudio(engine::RecordingAudio* audio) {
    nlohmann::json effects = nlohmann::json::array();
    if (!audio) return {{"music", ""}, {"musicVolume", 0}, {"effectsVolume", 0}, {"effects", effects}};
    // takeEffects hands over the effects gathered so far and clears them; the music and the
    // volumes are only read.
    for (const auto& e : audio->takeEffects()) effects.push_back(e.file);
    return {
        {"music", audio->music()},
        {"musicLoop", audio->musicLooping()},
        {"musicVolume", tidyFloat(audio->backgroundMusicVolume())},
        {"effectsVolume", tidyFloat(audio->effectsVolume())},
        {"effects", effects},
    };
}

nlohmann::json describeHostCalls(RecordingHost* host) {
    nlohmann::json calls = nlohmann::json::array();
    if (!host) return calls;
    // Takes the recorded calls out of the host, so this must run just once for each dump.
    for (const auto& call : host->takeCalls()) {
        nlohmann::json args = nlohmann::json::array();
        for (const auto& a : call.args) args.push_back(hostValueToJson(a));
        calls.push_back({{"name", call.name}, {"args", args}});
    }
    return calls;
}

nlohmann::json describeGlobalState() {
    engine::StateList list;
    describeGlobals(list);
    return stateListToJson(list);
}

}  // namespace

std::map<std::string_view, const engine::Node*> namedNodes(const engine::Node& root) {
    std::map<std::string_view, const engine::Node*> out;
    collectNamed(root, out);
    return out;
}

nlohmann::json describeNamedNodes(const engine::Node& root) {
    nlohmann::json out = nlohmann::json::object();
    // Copies the view into a std::string to use it as a JSON key, so the result no longer depends
    // on the tree's names.
    for (const auto& [name, node] : namedNodes(root)) out[std::string(name)] = describeNode(*node);
    return out;
}

nlohmann::json describeSceneState() {
    const engine::Scene* scene = engine::Director::get().runningScene();
    // A dynamic_cast of null gives null, so no scene, no main layer and a layer that is not a
    // GameLayer all end in the same empty object.
    const auto* game = dynamic_cast<const engine::GameLayer*>(scene ? scene->mainLayer() : nullptr);
    if (!game) return nlohmann::json::object();
    engine::StateList list;
    game->describeState(list);
    return stateListToJson(list);
}

// A leaf counts 1; a root with two children, one of which has a child, gives 1 + 1 + 2 = 4.
// Unnamed nodes count too.
size_t countNodes(const engine::Node& root) {
    size_t n = 1;
    for (const auto& child : root.children()) n += countNodes(*child);
    return n;
}

nlohmann::json buildDump(const DumpSources& sources) {
    auto& director = engine::Director::get();
    const engine::Scene* scene = director.runningScene();
    const engine::Node* layer = scene ? scene->mainLayer() : nullptr;
    nlohmann::json urls = nlohmann::json::array();
    if (sources.openedUrls) {
        for (const auto& u : *sources.openedUrls) urls.push_back(u);
        // Clears the caller's own list, so the next dump holds only links opened after this one.
        sources.openedUrls->clear();
    }
    // "scene" prefers the main layer's class name, then the scene's, then "". "nodes" starts at
    // the scene itself, so named nodes outside the main layer are included.
    return {
        {"t", director.elapsedSeconds()},
        {"frame", director.frameCount()},
        {"now", director.clock().nowMillis()},
        {"scene", layer   ? layer->className()
                  : scene ? scene->className()
                          : ""},
        {"touchEnabled", director.dispatcher().isTouchEnabled()},
        {"background", sources.background},
        {"store", describeStore()},
        {"globals", describeGlobalState()},
        {"audio", describeAudio(sources.audio)},
        {"host", describeHostCalls(sources.host)},
        {"urls", urls},
        {"nodes", scene ? describeNamedNodes(*scene) : nlohmann::json::object()},
        {"scene_State", describeSceneState()},
    };
}

}  // namespace sim
