#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Veldane::Game::Common {

// Shape of a match, in the order of precedence; End marks a match resolution must skip.
enum class MatchType : int32_t {
    Colorbomb = 0,
    Cross = 1,
    TShaped = 2,
    LShaped = 3,
    Square = 4,
    Horizontal = 5,
    Vertical = 6,
    End = 7
};

const char* MatchTypeName(MatchType type);

// One shape found on the board. `cells` lists the cell indexes (x + y * width) of its pieces; the
// first one is the anchor (centre, junction or corner). Detection never changes the board and a
// cell holds one piece, so a cell stands for the piece on it during the pass.
class Match {
public:
    MatchType type = MatchType::End;
    std::vector<int> cells;

    void AddTile(int cellIndex) { cells.push_back(cellIndex); }  // no duplicate check
    int count() const { return static_cast<int>(cells.size()); }
    bool Contains(int cellIndex) const;
};

// A list of matches that keeps its entries (and their cell storage) between passes, so a warm
// board finds matches without touching the heap.
class MatchList {
public:
    Match& Add(MatchType type);
    void Append(const Match& match);
    void Clear() { used = 0; }
    size_t size() const { return used; }
    bool empty() const { return used == 0; }
    Match& operator[](size_t i) { return items[i]; }
    const Match& operator[](size_t i) const { return items[i]; }
    Match* begin() { return items.data(); }
    Match* end() { return items.data() + used; }
    const Match* begin() const { return items.data(); }
    const Match* end() const { return items.data() + used; }

private:
    std::vector<Match> items;
    size_t used = 0;
};

}  // namespace Veldane::Game::Common
