#pragma once
#include <string>

#include "define/SceneNames.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/Loader.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Testing {

// A shipped level in the window's game scene, with the popups the player sees.
class LevelPopupsTest : public SceneTest {
protected:
    // Opens `level` and waits until its goals popup is up.
    void OpenLevel(int level) {
        Game::Scenes::RegisterGameScenes(*world);
        // The manager comes first, so the scene opens the level asked for.
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        manager().lastSelectedLevel = level;
        world->LoadScene(Define::SceneName::GAME);
        RunSeconds(0.5f);
        scene = Scene<Game::Scenes::GameScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->levelLoaded);
    }
    // Closes the goals popup (and the lesson after it, on a level that has one) and waits for
    // play to start.
    void StartPlaying() {
        for (int i = 0; i < 2 && !scene->gameStarted; ++i) {
            if (Core::Popup* top = scene->TopPopup()) top->Close();
            RunSeconds(0.6f);
        }
        ASSERT_TRUE(scene->gameStarted);
        ASSERT_TRUE(scene->canPopup());
    }
    template <class T>
    T* Top() const {
        return dynamic_cast<T*>(scene->TopPopup());
    }
    Core::HouseAdSettings& ads() { return Core::AdvertiseManager::instance->houseSettings(); }
    int Vibrations(int ms) const {
        int n = 0;
        for (const auto& call : device.Calls())
            n += call.kind == Engine::RecordingDevice::Kind::Vibrate && call.milliseconds == ms;
        return n;
    }

    Game::Scenes::GameScene* scene = nullptr;
};

}  // namespace Veldane::Testing
