/*
 * Turns board events into JSON lines on a stream. Each event method opens a line with Begin, adds
 * its fields through the small helpers and closes it with End, which writes it out. They share one
 * text buffer, so a line has to be ended before the next begins, and two threads must not report
 * at once. The helpers put a comma before their key, which is valid because Begin has already
 * written the first fields. The stream and the clock are held by reference and must outlive the
 * trace.
 */
#include "sim/SimTrace.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/JsonEnum.h"
#include "engine/Time.h"

namespace Veldane::Game::Common {

namespace {

const char* SwapResultName(BoardTrace::SwapResult r) {
    switch (r) {
        case BoardTrace::SwapResult::Kept:
            return "kept";
        case BoardTrace::SwapResult::SwungBack:
            return "swungBack";
        case BoardTrace::SwapResult::Combo:
            return "combo";
    }
    // Reached only by a value outside the listed ones. With no default case, a compiler can warn
    // when a new result is not handled above.
    return "kept";
}

}  // namespace

SimTrace::SimTrace(std::ostream& o, const Engine::Time& time, int boardWidth)
    : out(o), clock(time), width(boardWidth) {
    // The buffer is reused from line to line, so reserving once spares lines up to this length a
    // reallocation.
    line.reserve(256);
}

// Leaves the object open for more fields. At frame 12 and 0.2 seconds, a swap starts as
// {"frame":12,"t":0.2000,"event":"swap".
std::string& SimTrace::Begin(std::string_view event) {
    line.clear();
    // Only the numbers pass through this fixed buffer. The event name is appended to the string
    // later, so its length is not bound by it.
    char head[96];
    // Fixed decimals keep the text the same on every machine.
    std::snprintf(head, sizeof head, "{\"frame\":%lld,\"t\":%.4f,\"event\":\"",
                  static_cast<long long>(clock.frameCount), clock.time);
    line += head;
    line += event;
    line += '"';
    return line;
}

void SimTrace::Str(std::string_view key, std::string_view value) {
    line += ",\"";
    line += key;
    line += "\":\"";
    line += value;  // member names and class names: nothing to escape
    line += '"';
}

void SimTrace::Int(std::string_view key, long long value) {
    line += ",\"";
    line += key;
    line += "\":";
    line += std::to_string(value);
}

// With a width of 9, cell 22 becomes [4,2]. A width of 0 or less would break the division, so the
// index then stands as x with y 0.
void SimTrace::Cell(std::string_view key, int cell) {
    line += ",\"";
    line += key;
    line += "\":[";
    line += std::to_string(width > 0 ? cell % width : cell);
    line += ',';
    line += std::to_string(width > 0 ? cell / width : 0);
    line += ']';
}

// An empty list gives []. With a width of 9, cells 4 and 13 give [[4,0],[4,1]].
void SimTrace::Cells(std::string_view key, const std::vector<int>& cells) {
    line += ",\"";
    line += key;
    line += "\":[";
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += '[';
        line += std::to_string(width > 0 ? cells[i] % width : cells[i]);
        line += ',';
        line += std::to_string(width > 0 ? cells[i] / width : 0);
        line += ']';
    }
    line += ']';
}

// The newline is part of the text, so a line goes to the stream in one piece. Nothing is flushed
// here.
void SimTrace::End() {
    line += "}\n";
    out << line;
}

// Counts every reported swap whatever its result, as RunSimPlay compares the count before and
// after a swap.
void SimTrace::OnSwap(int fromCell, int toCell, SwapResult result) {
    ++swaps;
    Begin("swap");
    Cell("from", fromCell);
    Cell("to", toCell);
    Str("result", SwapResultName(result));
    End();
}

// Takes coordinates instead of cell indexes and writes them unconverted. The event looks just like
// a swap that swung back, and it is counted like one.
void SimTrace::OnRefusedSwap(int x1, int y1, int x2, int y2) {
    ++swaps;
    Begin("swap");
    line += ",\"from\":[" + std::to_string(x1) + "," + std::to_string(y1) + "],\"to\":[" +
            std::to_string(x2) + "," + std::to_string(y2) + "]";
    Str("result", "swungBack");
    End();
}

void SimTrace::OnMatch(MatchType type, const std::vector<int>& cells) {
    Begin("match");
    Str("shape", MatchTypeName(type));
    Cells("cells", cells);
    End();
}

void SimTrace::OnSpecialQueued(SpecialJewelKind kind, int cell, TileColor color) {
    Begin("specialQueued");
    Str("kind", Engine::EnumToName(kind));
    Cell("cell", cell);
    Str("color", Engine::EnumToName(color));
    End();
}

void SimTrace::OnSpecialCreated(SpecialJewelKind kind, int cell, TileColor color) {
    Begin("specialCreated");
    Str("kind", Engine::EnumToName(kind));
    Cell("cell", cell);
    Str("color", Engine::EnumToName(color));
    End();
}

void SimTrace::OnExplosion(std::string_view tileClass, SpecialJewelKind kind, int cell,
                           const std::vector<int>& cells) {
    Begin("explosion");
    Str("tile", tileClass);
    Str("kind", Engine::EnumToName(kind));
    Cell("cell", cell);
    Cells("cells", cells);
    End();
}

void SimTrace::OnLayerChange(int cell, std::string_view layer, std::string_view from, std::string_view to) {
    Begin("layer");
    Cell("cell", cell);
    Str("layer", layer);
    Str("from", from);
    Str("to", to);
    End();
}

void SimTrace::OnBlockChange(int cell, SpecialBlockType from, SpecialBlockType to) {
    Begin("block");
    Cell("cell", cell);
    Str("from", Engine::EnumToName(from));
    Str("to", Engine::EnumToName(to));
    End();
}

void SimTrace::OnGoalPick(std::string_view item, int cell) {
    Begin("goalPick");
    Str("item", item);
    Cell("cell", cell);
    End();
}

// A landing names a goal by its index, while a pick names a cell; the item is the field the two
// events share.
void SimTrace::OnGoalLanding(std::string_view item, int goalIndex) {
    Begin("goalLanding");
    Str("item", item);
    Int("goal", goalIndex);
    End();
}

void SimTrace::OnMoveSpent(int movesLeft) {
    Begin("move");
    Int("movesLeft", movesLeft);
    End();
}

void SimTrace::OnCascadeStep(int depth) {
    Begin("cascade");
    Int("depth", depth);
    End();
}

void SimTrace::OnEndOfTurnChanges(int randomJewels, int crystalsOff, int shellsSwitched) {
    Begin("endOfTurn");
    Int("randomJewels", randomJewels);
    Int("crystalsOff", crystalsOff);
    Int("shellsSwitched", shellsSwitched);
    End();
}

void SimTrace::OnTurnEnd(int movesLeft, int score) {
    Begin("turnEnd");
    Int("movesLeft", movesLeft);
    Int("score", score);
    End();
}

void SimTrace::OnCombo(std::string_view combo, int cellA, int cellB) {
    Begin("combo");
    Str("combo", combo);
    Cell("a", cellA);
    Cell("b", cellB);
    End();
}

namespace {
const char* FishKindName(int kind) {
    static constexpr const char* kNames[] = {"Solo", "Vertical", "Horizontal", "CrossLine", "Crash"};
    // The bound must match the length of the table. Kind 2 gives "Horizontal", while -1 or 7 falls
    // back to "Solo" instead of reading outside it.
    return kind >= 0 && kind < 5 ? kNames[kind] : "Solo";
}
}  // namespace

void SimTrace::OnFishLaunch(int fishKind, int fromCell, int targetCell) {
    Begin("fishLaunch");
    Str("fish", FishKindName(fishKind));
    // A fish without a starting cell gets no "from" field at all, unlike a booster, which gets a
    // null cell.
    if (fromCell >= 0) Cell("from", fromCell);
    Cell("target", targetCell);
    End();
}

void SimTrace::OnFishStrike(int fishKind, int cell) {
    Begin("fishStrike");
    Str("fish", FishKindName(fishKind));
    Cell("cell", cell);
    End();
}

void SimTrace::OnHint(const std::vector<int>& cells) {
    Begin("hint");
    Cells("cells", cells);
    End();
}

void SimTrace::OnReshuffle(int attempts, bool playable) {
    Begin("reshuffle");
    Int("attempts", attempts);
    // Written by hand because Str would put the value in quotes and make it a string.
    line += playable ? ",\"playable\":true" : ",\"playable\":false";
    End();
}

void SimTrace::OnBooster(BoosterType type, int cell, bool used) {
    Begin("booster");
    Str("type", Engine::EnumToName(type));
    // Cell would turn -1 into [-1,0], which reads like a position, so a missing cell is written as
    // null.
    if (cell < 0)
        line += ",\"cell\":null";
    else
        Cell("cell", cell);
    Str("result", used ? "used" : "refused");
    End();
}

void SimTrace::OnPlayStart(uint64_t seed, int level) {
    Begin("play");
    Int("seed", static_cast<long long>(seed));
    Int("level", level);
    End();
}

// RunSimPlay also calls this when the board did not settle, so a result line alone does not prove
// that the play came to rest.
void SimTrace::OnResult(std::string_view state, int movesUsed, int score, int stars) {
    Begin("result");
    Str("state", state);
    Int("movesUsed", movesUsed);
    Int("score", score);
    Int("stars", stars);
    End();
}

}  // namespace Veldane::Game::Common
