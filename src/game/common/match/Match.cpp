/*
 * Names the match types and manages the reusable storage of MatchList, in which `used` separates
 * live entries from spare ones kept for later.
 */
#include "game/common/match/Match.h"

#include <algorithm>

namespace Veldane::Game::Common {

const char* MatchTypeName(MatchType type) {
    switch (type) {
        case MatchType::Colorbomb:
            return "Colorbomb";
        case MatchType::Cross:
            return "Cross";
        case MatchType::TShaped:
            return "TShaped";
        case MatchType::LShaped:
            return "LShaped";
        case MatchType::Square:
            return "Square";
        case MatchType::Horizontal:
            return "Horizontal";
        case MatchType::Vertical:
            return "Vertical";
        case MatchType::End:
            return "End";
    }
    return "End";
}

bool Match::Contains(int cellIndex) const {
    return std::find(cells.begin(), cells.end(), cellIndex) != cells.end();
}

// The returned reference holds only until the next Add, which may grow `items` and move its
// entries.
Match& MatchList::Add(MatchType type) {
    if (used == items.size()) items.emplace_back();
    Match& m = items[used++];
    m.type = type;
    m.cells.clear();
    return m;
}

// `match` should come from another list, since Add can reallocate this one and leave a reference
// into it dangling.
void MatchList::Append(const Match& match) {
    Match& m = Add(match.type);
    m.cells.assign(match.cells.begin(), match.cells.end());
}

}  // namespace Veldane::Game::Common
