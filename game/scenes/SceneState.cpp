/*
 * Keeps pointers to a scene's int and bool members, so describe reads their current values and
 * reset writes straight into them; the members must outlive this object and stay at the same
 * address.
 */
#include "scenes/SceneState.h"

void SceneState::add(std::string name, int& member, int resetTo) {
    rows_.push_back({std::move(name), &member, resetTo});
}

void SceneState::add(std::string name, bool& member, bool resetTo) {
    // Bool starting values share the int field as 1 or 0.
    rows_.push_back({std::move(name), &member, resetTo ? 1 : 0});
}

void SceneState::describe(engine::StateList& out, std::string_view prefix) const {
    for (const Row& row : rows_) {
        std::string name = std::string(prefix) + row.name;
        if (auto* i = std::get_if<int*>(&row.member))
            out.emplace_back(std::move(name), int64_t(**i));
        else
            out.emplace_back(std::move(name), *std::get<bool*>(row.member));
    }
}

void SceneState::reset() {
    for (Row& row : rows_) {
        if (auto* i = std::get_if<int*>(&row.member))
            **i = row.resetTo;
        else
            *std::get<bool*>(row.member) = row.resetTo != 0;
    }
}
