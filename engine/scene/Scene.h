#pragma once
// The root of what the director runs. Game scenes are a Scene holding one game layer.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "scene/Layer.h"

namespace engine {

// Plain members of a game layer, by name, for the driver's dump.
using StateValue = std::variant<bool, int64_t, double, std::string>;
using StateList = std::vector<std::pair<std::string, StateValue>>;

// A layer that the game writes: knows its class and reports its plain state.
class GameLayer;

class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    const char* className() const override { return "Scene"; }
    // The layer the game put into the scene, if any (the first child that is a GameLayer).
    Node* mainLayer() const;
};

class GameLayer : public Layer {
public:
    GameLayer() = default;
    // Appends the layer's plain members (steps, counters, flags) by their names.
    virtual void describeState(StateList& out) const { (void)out; }
};

}  // namespace engine
