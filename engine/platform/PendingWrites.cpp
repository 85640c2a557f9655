/*
 * Keeps unwritten settings as a list of groups, oldest first: hold() appends, lookups search
 * across the groups, and writeEach() removes what its callback wrote.
 */
#include "platform/PendingWrites.h"

#include <algorithm>

namespace engine {

void PendingWrites::hold(const Values& values) {
    // Holding {a, b} and then {a} leaves {b}, {a}.
    for (auto& group : groups_)
        for (const auto& entry : values) group.erase(entry.first);
    // A group stripped of its last key must go, or empty() would stay false with nothing left to
    // write.
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [](const Values& g) { return g.empty(); }),
                  groups_.end());
    if (!values.empty()) groups_.push_back(values);
}

std::optional<SettingValue> PendingWrites::find(const std::string& key) const {
    for (const auto& group : groups_)
        if (auto it = group.find(key); it != group.end()) return it->second;
    return std::nullopt;
}

void PendingWrites::overlay(Values& values) const {
    for (const auto& group : groups_)
        for (const auto& [key, value] : group) values[key] = value;
}

size_t PendingWrites::size() const {
    size_t n = 0;
    for (const auto& group : groups_) n += group.size();
    return n;
}

bool PendingWrites::holds(const Values& values) const {
    return std::find(groups_.begin(), groups_.end(), values) != groups_.end();
}

bool PendingWrites::writeEach(const std::function<Outcome(const Values&)>& write) {
    for (auto it = groups_.begin(); it != groups_.end();) {
        const Outcome outcome = write(*it);
        // This group and the later ones stay held; those written earlier in the pass are already
        // erased.
        if (outcome == Outcome::Stop) return false;
        it = outcome == Outcome::Written ? groups_.erase(it) : it + 1;
    }
    return groups_.empty();
}

}  // namespace engine
