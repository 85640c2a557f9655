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

// A two-index array of nodes, each index counted the game's way: grid[c][j] with c from FirstRow and
// j from FirstCol (the dress-up thumbnails run c = 1..N, j = 0..count).
template <class T, int Rows, int Cols, int FirstRow = 1, int FirstCol = 0>
class NodeGrid {
public:
    using Row = NodeArray<T, Cols, FirstCol>;
    static constexpr bool contains(int r, int c) { return Indices::contains(r) && Row::contains(c); }
    Row& operator[](int r) { return rows_[index(r)]; }
    const Row& operator[](int r) const { return rows_[index(r)]; }

private:
    using Indices = NodeArray<T, Rows, FirstRow>;
    static size_t index(int r) {
        assert(Indices::contains(r));
        return size_t(r - FirstRow);
    }
    std::array<Row, size_t(Rows)> rows_{};
};

// The dump name of element i of an array member: indexedName("check_Marks", 3) is "check_Marks[3]".
std::string indexedName(std::string_view member, int i);
// The dump name of element (i, j) of a two-index member: "item_Thumbs[2][0]".
std::string indexedName(std::string_view member, int i, int j);

// A numbered file name: numbered("Shower_Animation_%d.png", 3), numbered("makup_panel_%d_%d.png", 2, 5).
std::string numbered(const char* pattern, int a);
std::string numbered(const char* pattern, int a, int b);

}  // namespace kit
