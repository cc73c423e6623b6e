#pragma once
#include <cstdint>
#include <string>

namespace Veldane::Game::Common {

class GameBoard;

// The board's state as one JSON object on one line: level, size, seed, moves left, score, state,
// stars, goals (kind, type, target, collected) and every cell in index order. Enumeration values
// by their member names; the same board gives the same bytes.
std::string DumpBoardJson(const GameBoard& board, uint64_t seed, const char* state = "playing", int stars = 0);

}  // namespace Veldane::Game::Common
