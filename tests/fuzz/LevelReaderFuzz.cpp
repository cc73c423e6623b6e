// Any bytes as a level file: the reader answers a level or errors, the level it answers has exactly
// width x height cells, and the checker names a problem or passes it, never crashing on the way.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/JsonReader.h"
#include "game/common/level/Level.h"
#include "game/common/level/LevelChecker.h"

using namespace Veldane;
using Game::Common::Level;

VELDANE_FUZZ_SETUP(LevelReader) {
    Fuzz::SilenceLog();
}

VELDANE_FUZZ_TARGET(LevelReader) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Engine::JsonResult<Level> read = Engine::ReadJsonText<Level>(text, "Levels/7.json");
    Fuzz::Require(read.IsOk() != !read.errors.empty(), "a level is answered exactly when there is no error");
    if (read.IsOk()) {
        const Level& level = *read.value;
        Fuzz::Require(level.width > 0 && level.height > 0, "a read level has rows and columns");
        Fuzz::Require(
            static_cast<long long>(level.tiles.size()) == static_cast<long long>(level.width) * level.height,
            "a read level has width x height cells");
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                Fuzz::Require(level.TileAt(x, y) != nullptr, "every cell has a record");
        for (const auto& goal : level.goals) Fuzz::Require(goal != nullptr, "every goal has a record");
    } else {
        Fuzz::Require(!read.ErrorText().empty(), "a refused level says why");
    }

    static const Game::Common::LevelChecker checker;
    const auto problems = checker.CheckText(text, "Levels/7.json");
    // The checker reads with the same reader, so whatever the reader refuses it reports too.
    Fuzz::Require(read.IsOk() || !problems.empty(), "the checker reports every refused level");
    for (const auto& problem : problems)
        Fuzz::Require(!problem.text.empty(), "every problem says what is wrong");
    return 0;
}
