#pragma once
// A scene's plain members (steps, counters, flags) listed once, by the names the dump shows them under.
// The same rows put the members back to their starting values where a scene starts a stage afresh.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scene/Scene.h"

class SceneState {
public:
    void add(std::string name, int& member, int resetTo = 0);
    void add(std::string name, bool& member, bool resetTo = false);
    // One row per element, named "name[i]" with i counted from `first`.
    template <class T, size_t N>
    void addEach(std::string_view name, std::array<T, N>& members, int first = 1) {
        for (size_t i = 0; i < N; ++i) add(std::string(name) + "[" + std::to_string(int(i) + first) + "]", members[i]);
    }

    // Appends every row; `prefix` goes before each name ("settings_Panel.open").
    void describe(engine::StateList& out, std::string_view prefix = "") const;
    // Every member back to its row's starting value.
    void reset();

private:
    struct Row {
        std::string name;
        std::variant<int*, bool*> member;
        int resetTo;
    };
    std::vector<Row> rows_;
};
