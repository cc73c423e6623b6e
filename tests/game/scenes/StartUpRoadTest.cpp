#include <gtest/gtest.h>

#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "define/SceneNames.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/SceneFixture.h"
#include "services/AdvertiseManager.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;

namespace {

class StartUpRoad : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
        world->LoadScene(Define::SceneName::HOME);
        RunSeconds(1.0f);  // the title's wave drains away
    }
};

}  // namespace

TEST_F(StartUpRoad, SmokeTitleToMap) {
    ProtectedSettingsStore::SetInt("next_level", 5);
    auto* home = Scene<Game::Scenes::HomeScene>();
    ASSERT_NE(home, nullptr);
    home->LoginTitle();
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
}

TEST_F(StartUpRoad, SmokeNewPlayerToGame) {
    auto* home = Scene<Game::Scenes::HomeScene>();
    ASSERT_NE(home, nullptr);
    home->LoginTitle();
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "GameScene");
    PressBack();
    RunSeconds(6.0f);
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
}
