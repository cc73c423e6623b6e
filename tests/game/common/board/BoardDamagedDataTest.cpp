#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Resources.h"
#include "engine/ScratchDir.h"
#include "game/common/board/GameBoard.h"
#include "logging/DebugLog.h"
#include "sim/BoardRunner.h"

using namespace Veldane;
using namespace Veldane::Game::Common;

namespace {

// The shipped assets copied to a scratch folder, with one file replaced, as the asset root.
class DamagedAssets {
public:
    DamagedAssets(const std::string& file, const std::string& content) {
        std::filesystem::copy(VELDANE_TEST_ASSETS, dir.Path(), std::filesystem::copy_options::recursive);
        dir.Write(file, content);
        previous = Engine::Resources::AssetRoot();
        Engine::Resources::SetAssetRoot(dir.Path());
    }
    ~DamagedAssets() { Engine::Resources::SetAssetRoot(previous); }

private:
    Testing::ScratchDir dir;
    std::string previous;
};

}  // namespace

TEST(BoardDamagedData, AnUnreadableConfigurationLeavesTheBoardOnItsDefaults) {
    for (const char* content : {"{\"numExtraMoves\": ", "[1, 2]", ""}) {
        SCOPED_TRACE(content);
        DamagedAssets assets("game_configuration.json", content);
        std::string logged;
        auto previousSink =
            Logging::DebugLog::SetSink([&](Logging::LogLevel, std::string_view m) { logged += m; });
        BoardRunOptions options;
        options.levelNumber = 1;
        BoardRunner runner(options);
        std::string error;
        const bool loaded = runner.Load(error);
        Logging::DebugLog::SetSink(std::move(previousSink));
        ASSERT_TRUE(loaded) << error;
        EXPECT_TRUE(runner.RunUntilSettled());
        EXPECT_EQ(runner.board().gameConfig.numExtraMoves, GameConfiguration().numExtraMoves);
        EXPECT_NE(logged.find("game_configuration"), std::string::npos) << logged;
        EXPECT_NE(logged.find("default configuration"), std::string::npos) << logged;
    }
}
