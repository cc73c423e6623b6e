/*
 * Checks that a level just read has one cell record for each board position, and builds the
 * resource path of a level.
 */
#include "game/common/level/Level.h"

#include "engine/JsonReader.h"

namespace Veldane::Game::Common {

void Level::Validate(Engine::JsonReadContext& context) const {
    // Width is named first when both are bad; returning here keeps a second message about the cell
    // count from following.
    if (width <= 0 || height <= 0) {
        context.ErrorAt(width <= 0 ? "width" : "height",
                        "the board needs at least one column and one row (width " + std::to_string(width) +
                            ", height " + std::to_string(height) + ")");
        return;
    }
    // Widened before multiplying: 100000 x 100000 is 10000000000, beyond a 32-bit int.
    const long long expected = static_cast<long long>(width) * height;
    if (static_cast<long long>(tiles.size()) == expected) return;
    std::string text = std::to_string(width) + " x " + std::to_string(height) + " board needs " +
                       std::to_string(expected) + " cell entries, " + std::to_string(tiles.size()) +
                       " could be read";
    const std::vector<std::string> leftOut = context.LeftOutEntries("tiles");
    if (!leftOut.empty()) {
        text += "; left out:";
        for (const std::string& entry : leftOut) text += " " + entry;
    }
    context.ErrorAt("tiles", text);
}

std::string LevelPath(int number) {
    return "Levels/" + std::to_string(number);
}

}  // namespace Veldane::Game::Common
