#pragma once
// Arrays of a scene's nodes, indexed the way the game counts them: the face spa's check marks run
// 1..20, the henna's 0..64, the panel tools 1..6. One type for all, so that an index is never shifted by hand.
#include <array>
#include <cassert>
#include <string>
#include <string_view>

namespace kit {

template <class T, int Count, int First = 1>
class NodeArray {
public:
    static constexpr int first = First;
    static constexpr int last = First + Count - 1;
    static constexpr int count = Count;

    static constexpr bool contains(int i) { return i >= First && i <= last; }
    T*& operator[](int i) {
        assert(contains(i));
        return nodes_[size_t(i - First)];
    }
    T* operator[](int i) const {
        assert(contains(i));
        return nodes_[size_t(i - First)];
    }
    // Every slot, in index order (slots never filled stay null).
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

private:
    std::array<T*, size_t(Count)> nodes_{};
};

// The dump name of element i of an array member: indexedName("check_Marks", 3) is "check_Marks[3]".
std::string indexedName(std::string_view member, int i);

}  // namespace kit
