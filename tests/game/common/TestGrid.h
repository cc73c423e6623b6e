#pragma once
#include <string>
#include <vector>

#include "game/common/match/Match.h"
#include "game/common/match/MatchGrid.h"

namespace Veldane::Game::Common::Testing {

// Colour of a fixture letter: R G B C P Y for the six colours, N a jewel without colour.
inline TileColor ColorOfLetter(char upper) {
    switch (upper) {
        case 'B':
            return TileColor::Blue;
        case 'G':
            return TileColor::Green;
        case 'C':
            return TileColor::Cyan;
        case 'P':
            return TileColor::Purple;
        case 'R':
            return TileColor::Red;
        case 'Y':
            return TileColor::Yellow;
        default:
            return TileColor::None;
    }
}

// Rows separated by '/', spaces ignored. Upper-case letter: a jewel of that colour; lower case:
// the same jewel under ice; '.' an empty cell; 'X' a piece that is no jewel (block, color bomb).
inline MatchGrid GridFromRows(const std::string& text) {
    std::vector<std::string> rows(1);
    for (char ch : text) {
        if (ch == '/')
            rows.emplace_back();
        else if (ch != ' ')
            rows.back() += ch;
    }
    MatchGrid grid;
    grid.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width() && x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
            const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (ch == '.' || ch == 'X') continue;
            const bool iced = ch >= 'a' && ch <= 'z';
            const char upper = iced ? static_cast<char>(ch - 'a' + 'A') : ch;
            grid.SetCell(x, y, true, ColorOfLetter(upper), iced);
        }
    }
    return grid;
}

// "Type:c,c,c | Type:c,c" with the cells in the match's own order.
inline std::string Describe(const MatchList& list) {
    std::string out;
    for (const Match& m : list) {
        if (!out.empty()) out += " | ";
        out += MatchTypeName(m.type);
        out += ':';
        for (size_t i = 0; i < m.cells.size(); ++i) {
            if (i) out += ',';
            out += std::to_string(m.cells[i]);
        }
    }
    return out;
}

}  // namespace Veldane::Game::Common::Testing
