// Any bytes as a level file given to the headless board: whatever the reader accepts within the
// board limits, the board builds and runs for a while without a crash, a leak or undefined
// behaviour, whether or not the level checker would pass it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/JsonReader.h"
#include "game/common/level/GamePlayConstants.h"
#include "game/common/level/Level.h"
#include "sim/BoardRunner.h"

using namespace Veldane;
using namespace Veldane::Game::Common;

VELDANE_FUZZ_SETUP(BoardBuild) {
    Fuzz::SilenceLog();
}

VELDANE_FUZZ_TARGET(BoardBuild) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Engine::JsonResult<Level> read = Engine::ReadJsonText<Level>(text, "fuzz level");
    if (!read.IsOk()) return 0;
    const GamePlayConstants limits;
    if (read.value->width > limits.maxMapWidth || read.value->height > limits.maxMapHeight) return 0;

    BoardRunOptions options;
    options.levelJson = std::string(text);
    options.seed = size;
    options.maxSettleFrames = 300;  // five virtual seconds: long enough to fill and settle a board
    BoardRunner runner(options);
    std::string error;
    const bool loaded = runner.Load(error);
    Fuzz::Require(loaded || !error.empty(), "a board that cannot load says why");
    if (!loaded) return 0;
    runner.RunUntilSettled();
    Fuzz::Require(!runner.DumpJson().empty(), "a built board dumps its state");
    return 0;
}
