#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/common/TestGrid.h"
#include "game/common/match/SwapFinder.h"

namespace Veldane::Game::Common {
namespace {

using Testing::GridFromRows;

// "x,y>" for a pair with the right neighbour, "x,y v" for the one below, in reading order.
std::string Describe(const MatchGrid& g, const std::vector<uint8_t>& pairs) {
    std::string out;
    for (int y = 0; y < g.height(); ++y) {
        for (int x = 0; x < g.width(); ++x) {
            const uint8_t p = pairs[static_cast<size_t>(g.Index(x, y))];
            if (p & SwapFinder::kRight) out += std::to_string(x) + "," + std::to_string(y) + "> ";
            if (p & SwapFinder::kDown) out += std::to_string(x) + "," + std::to_string(y) + "v ";
        }
    }
    return out;
}

TEST(SwapFinder, FindsThePairsThatMakeAMatch) {
    const struct {
        const char* board;
        const char* expected;
    } cases[] = {
        // A line of three by a sideways move, from either end.
        {"RRGR", "2,0> "},
        {"RGRR", "0,0> "},
        // A column piece moving in from below or above.
        {"GR / RG / GR", "0,1> "},
        {"R. / R. / GR", "0,2> "},
        {"GR / R. / R.", "0,0> "},
        // A 2x2 block completed by a move (1,1 with the cell below); a colourless block is none.
        {"RRG / RGB / CRP", "0,1> 1,1v 0,2> "},
        {"NNG / NGB / CNP", "0,1> 0,2> "},
        // The line across the move may run through the moved piece's middle.
        {"RR / RG / GR", "0,1> 1,1v 0,2> "},
        // Ice: an iced jewel neither moves nor completes a line.
        {"RrGR", ""},
        {"RRgR", ""},
        // One colour on both sides: the board stays, and matches only where it already does.
        {"RRR.", "0,0> 1,0> "},
        // Pieces that are no jewel move but match nothing.
        {"RRXR", "2,0> "},
        {"RXRR", "0,0> "},
    };
    SwapFinder finder;
    std::vector<uint8_t> pairs;
    for (const auto& c : cases) {
        const MatchGrid g = GridFromRows(c.board);
        std::vector<uint8_t> movable;  // every piece moves; an empty cell holds none
        for (const char* ch = c.board; *ch; ++ch)
            if (*ch != ' ' && *ch != '/') movable.push_back(*ch != '.');
        finder.Find(g, movable.data(), pairs);
        EXPECT_EQ(Describe(g, pairs), c.expected) << c.board;
    }
}

// Every pair of every board against exchanging the two cells and asking the grid, on random
// boards of few colours (many matches, pairs of one colour), ice, holes, blocks and colourless
// jewels; widths up to past the row masks.
TEST(SwapFinder, AgreesWithExchangingEachPair) {
    std::mt19937 rng(15);
    SwapFinder finder;
    std::vector<uint8_t> pairs, movable;
    const TileColor colors[] = {TileColor::Red, TileColor::Green, TileColor::Blue, TileColor::None};
    int found = 0;
    for (int round = 0; round < 600; ++round) {
        const int w = round % 40 == 0 ? 30 + static_cast<int>(rng() % 4) : 1 + static_cast<int>(rng() % 12);
        const int h = 1 + static_cast<int>(rng() % 11);
        const int palette = 2 + static_cast<int>(rng() % 3);
        MatchGrid g;
        g.Resize(w, h);
        movable.assign(static_cast<size_t>(w * h), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned roll = rng() % 20;
                if (roll == 0) continue;  // a hole
                const bool jewel = roll != 1;
                const TileColor color = roll == 2 ? TileColor::None : colors[rng() % static_cast<unsigned>(palette)];
                g.SetCell(x, y, jewel, jewel ? color : TileColor::None, rng() % 12 == 0);
                movable[static_cast<size_t>(g.Index(x, y))] = rng() % 10 != 0;
            }
        }
        finder.Find(g, movable.data(), pairs);
        MatchGrid reference = g;
        auto swappable = [&](int x, int y) {
            const int i = g.Index(x, y);
            return movable[static_cast<size_t>(i)] && !g.IcedAt(i);
        };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t got = pairs[static_cast<size_t>(g.Index(x, y))];
                const bool right = x + 1 < w && swappable(x, y) && swappable(x + 1, y) &&
                                   reference.ExchangeMakesMatch(x, y, x + 1, y);
                const bool down = y + 1 < h && swappable(x, y) && swappable(x, y + 1) &&
                                  reference.ExchangeMakesMatch(x, y, x, y + 1);
                ASSERT_EQ((got & SwapFinder::kRight) != 0, right) << "round " << round << " at " << x << "," << y;
                ASSERT_EQ((got & SwapFinder::kDown) != 0, down) << "round " << round << " at " << x << "," << y;
                found += right + down;
            }
        }
    }
    EXPECT_GT(found, 1000);  // the boards are rich enough to test something
}

}  // namespace
}  // namespace Veldane::Game::Common
