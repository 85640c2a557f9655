#pragma once
// The writes a store's file could not take yet, kept in the order they were made until it can.
#include <functional>
#include <optional>
#include <vector>

#include "platform/TypedStore.h"

namespace engine {

// Each batch is a group of its own, written all together or not at all; each single write is a group of
// one. A key lives in one group at most: a newer write takes it out of the older group, so no group ever
// brings back a value that was written over.
class PendingWrites {
public:
    using Values = TypedStore::Values;

    void hold(const Values& values);
    std::optional<SettingValue> find(const std::string& key) const;
    // Lays every held value over `values`.
    void overlay(Values& values) const;
    size_t size() const;
    bool empty() const { return groups_.empty(); }
    // Whether `values` is still held whole: a batch handed to hold() and not written yet.
    bool holds(const Values& values) const;

    // Hands each group, oldest first, to `write`, and forgets those it wrote. A group the file refuses
    // does not keep the later ones out (a batch too big for the room left, while small writes fit),
    // unless `write` says to stop (the file takes nothing now). True when every group was written.
    enum class Outcome { Written, Refused, Stop };
    bool writeEach(const std::function<Outcome(const Values&)>& write);

private:
    std::vector<Values> groups_;
};

}  // namespace engine
