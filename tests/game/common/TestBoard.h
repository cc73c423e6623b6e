#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/JsonReader.h"
#include "engine/World.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/board/BoardScene.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/Level.h"

namespace Veldane::Testing {

// A level as a short JSON text: `width` x `height` random-level jewels (or the cell records given
// by index in `cells`), the goals given as JSON array items, `limit` moves and the star thresholds
// 100 / 200 / 300.
inline std::string LevelJson(int width, int height, const std::string& goals, int limit = 20,
                             const std::string& extra = "", const std::map<int, std::string>& cells = {}) {
    std::string tiles;
    for (int i = 0; i < width * height; ++i) {
        if (i) tiles += ",";
        auto it = cells.find(i);
        tiles +=
            it != cells.end()
                ? it->second
                : std::string(R"({"$type": "Veldane.Game.Common.JewelTile", "type": "RandomLevelJewel"})");
    }
    return R"({"id": 1, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "limitType": "Moves", "limit": )" + std::to_string(limit) + R"(, "goals": [)" + goals +
           R"(], "availableColors": ["Blue", "Green", "Red", "Yellow"], "score1": 100, "score2": 200,
           "score3": 300, "maxScore": 400, "awardSpecialCandies": true, "awardedSpecialCandyType": "Line")" +
           extra + R"(, "tiles": [)" + tiles + "]}";
}

inline std::string GoalJson(const std::string& kind, const std::string& fields) {
    return R"({"$type": "Veldane.Game.Common.)" + kind + R"(", )" + fields + "}";
}

// The board of the game scene in a world of its own, built from a level text.
struct TestBoard {
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    Game::Common::BoardCamera camera;
    Game::Common::BoardSceneObjects scene;
    Engine::Random random{7};

    Game::Common::GameBoard& board() { return *scene.board; }

    // Empty text on success, else the reason.
    std::string Load(const std::string& levelText) {
        camera.screenWidth = 720.0f;
        camera.screenHeight = 1280.0f;
        scene = Game::Common::BuildBoardScene(*world, camera);
        scene.board->randomSource = &random;
        scene.board->InitializeObjectPools();
        if (!scene.board->LoadConfiguration()) return scene.board->loadError();
        auto level = Engine::ReadJsonText<Game::Common::Level>(levelText, "test level");
        if (!level.value) return level.ErrorText();
        if (!scene.board->LoadLevel(std::move(*level.value))) return scene.board->loadError();
        return {};
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
    }
};

}  // namespace Veldane::Testing
