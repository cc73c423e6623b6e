#pragma once
#include <string_view>
#include <vector>

#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

class GameBoard;

// How far a board has brought its level's goals, as a thoughtful player reads it: a won level
// beats everything and a lost one loses to everything; then the goals' progress, each goal's
// share of its target, and the special jewels held; then the score.
struct Outlook {
    int outcome = 0;  // 1 won, 0 playing, -1 lost
    double progress = 0.0;
    int score = 0;
    bool operator>(const Outlook& o) const;
};

// Judges boards of one level against the level as it started. Progress counts what the player
// has taken from the board (the icons may still be flying) and the work done toward what is not
// taken yet, which a player sees as plainly:
//   - a gold bar partly uncovered, by the share of its covering layers cleared;
//   - a double dust cell worn to single dust, half a cell of a dust goal;
//   - an orange whose double ice is down to single ice, half an orange;
//   - a crystal lit and waiting for its second hit;
//   - an anchor on its way, by how much of its own column it has come down.
// Partial credit is capped at what a goal still needs, so it never outweighs a goal object taken.
// A special jewel on the board is worth something too, as a thoughtful player keeps one for the
// cells a match cannot reach (a chain in a corner); firing it must earn more than that.
class LookaheadJudge {
public:
    // Partial credit, as a share of one goal object.
    static constexpr double BAR_UNCOVERED = 0.6;  // a bar with every layer but the last cleared
    static constexpr double DUST_WORN = 0.5;
    static constexpr double ORANGE_THAWING = 0.5;
    static constexpr double CRYSTAL_LIT = 0.35;  // it goes dark again unless hit on the next move
    static constexpr double ANCHOR_AT_EXIT = 0.7;
    // Each special jewel held on the board, in goal shares (a whole goal counts 1).
    static constexpr double SPECIAL_HELD = 0.15;
    static constexpr double COLOUR_BOMB_HELD = 0.3;

    // `start`: the level's board before its first move.
    explicit LookaheadJudge(const GameBoard& start);

    // `state`: "won", "lost" or anything else for a level still being played.
    Outlook Judge(const GameBoard& board, std::string_view state) const;

private:
    double Share(const GameBoard& board, int goalIndex) const;
    double GoldBarCredit(const GameBoard& board, int needed) const;
    double DustCredit(const GameBoard& board) const;
    double OrangeCredit(const GameBoard& board) const;
    double CrystalCredit(const GameBoard& board) const;
    double AnchorCredit(const GameBoard& board, CollectableType type) const;
    double SpecialsCredit(const GameBoard& board) const;

    std::vector<ElementType> startElements;            // by cell index
    std::vector<ForwardElementType> startForwards;     // by cell index
    std::vector<int> barCover;                          // layers over each bar at the start
};

}  // namespace Veldane::Game::Common
