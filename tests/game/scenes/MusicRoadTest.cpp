#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "core/SoundNames.h"
#include "define/SceneNames.h"
#include "engine/headless/NullAudio.h"
#include "game/common/board/GameAudio.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/Loader.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneFixture.h"
#include "services/AdvertiseManager.h"
#include "sim/SimBot.h"

using namespace Veldane;
using Game::Scenes::GameScene;
using Game::Scenes::LevelScene;

namespace {

// The scenes with the game's own sound and music players on a silent device that keeps the books.
class MusicRoad : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        previous = Engine::AudioSystem::SetCurrent(&device);
        device.SetClock([this] { return world->time().realtimeSinceStartup; });
        for (std::string_view name : Core::kMusicNames) device.AddClip(std::string(name), 600.0f);
        Game::Scenes::RegisterGameScenes(*world);
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        Game::Common::GameAudio::EnsurePlayers(*world);  // installs the game's router for the scenes
        Step();                                           // the title music starts, as at launch
        Core::ProtectedSettingsStore::SetInt("GiftDay", 3151030);  // no gift popup on the map
        Core::ProtectedSettingsStore::SetInt("GiftYear", 2024);
    }
    void TearDown() override {
        SceneTest::TearDown();
        Engine::AudioSystem::SetCurrent(previous);
    }
    std::string Music() const { return device.CurrentMusic() ? device.CurrentMusic()->name() : "(none)"; }
    void OpenLevelFromTheMap() {
        LevelScene* map = Scene<LevelScene>();
        ASSERT_NE(map, nullptr);
        map->OnLevelButtonPressed(1);
        RunSeconds(4.0f);  // the wave, the level's start and its music fading in
        ASSERT_EQ(world->activeSceneName(), Define::SceneName::GAME);
    }

    // A press on one cell, a drag onto the other and a release, one frame each.
    void Swipe(GameScene& game, const Game::Common::SimSwap& s) {
        const auto at = [&game](int x, int y) {
            return game.tileCamera.WorldToScreen(game.board->GetTilePosition(x, y));
        };
        world->input().Queue({Engine::InputEventType::PointerDown, at(s.x1, s.y1)});
        Step();
        world->input().Queue({Engine::InputEventType::PointerMove, at(s.x2, s.y2)});
        Step();
        world->input().Queue({Engine::InputEventType::PointerUp, at(s.x2, s.y2)});
        Step();
    }

    Engine::NullAudio device;
    Engine::AudioSystem* previous = nullptr;
};

}  // namespace

TEST_F(MusicRoad, EveryLevelStartedFromTheMapPlaysItsMusicAtFullVolume) {
    world->LoadScene(Define::SceneName::LEVEL);
    RunSeconds(2.0f);
    EXPECT_EQ(Music(), "LevelMusic");
    for (int visit = 0; visit < 3; ++visit) {
        OpenLevelFromTheMap();
        EXPECT_EQ(Music(), "GameMusic");
        EXPECT_NEAR(device.MusicVolume(), 1.0f, 1e-3) << "level visit " << visit;
        GameScene* game = Scene<GameScene>();
        ASSERT_NE(game, nullptr);
        Core::AdvertiseManager::instance->noAds = true;  // straight back, no advert
        game->OnHomeButtonPressed();
        RunSeconds(4.0f);
        ASSERT_EQ(world->activeSceneName(), Define::SceneName::LEVEL);
        EXPECT_EQ(Music(), "LevelMusic");
        EXPECT_NEAR(device.MusicVolume(), 1.0f, 1e-3) << "map visit " << visit;
    }
}

TEST_F(MusicRoad, AReplayAfterAnAdvertStartsTheLevelMusicAgain) {
    world->LoadScene(Define::SceneName::LEVEL);
    RunSeconds(2.0f);
    OpenLevelFromTheMap();
    ASSERT_TRUE(device.IsMusicPlaying());
    Core::AdvertiseManager& ads = *Core::AdvertiseManager::instance;
    ads.noAds = false;
    ads.interstitialShowCount = 0;
    ads.interstitialPassCount = 2;  // the advert is due now
    Scene<GameScene>()->RestartGame();
    Step();
    EXPECT_FALSE(device.IsMusicPlaying());  // the advert silences the game
    RunSeconds(12.0f);                      // the advert runs out and the level loads again
    ASSERT_EQ(world->activeSceneName(), Define::SceneName::GAME);
    EXPECT_GE(ads.interstitialShowCount, 1);
    EXPECT_TRUE(device.IsMusicPlaying());
    EXPECT_EQ(Music(), "GameMusic");
    EXPECT_NEAR(device.MusicVolume(), 1.0f, 1e-3);
}

// The award's blasts play over a lowered music; the win music comes in at full volume.
TEST_F(MusicRoad, TheAwardLowersTheMusicAndTheWinBringsItBack) {
    world->LoadScene(Define::SceneName::LEVEL);
    RunSeconds(2.0f);
    OpenLevelFromTheMap();
    GameScene* game = Scene<GameScene>();
    ASSERT_NE(game, nullptr);
    Game::Common::GameBoard& board = *game->board;
    Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 1);
    for (int frame = 0; frame < 60 * 180 && !game->gameFinished(); ++frame) {
        if (game->gameStarted && !game->backPanel->activeSelf() && board.IsSettled() && !board.inputLocked) {
            Game::Common::SimSwap next;
            ASSERT_TRUE(bot.Choose(board, next));
            Swipe(*game, next);
        } else {
            StepPastTheLesson();
        }
    }
    ASSERT_TRUE(game->gameFinished());
    EXPECT_EQ(Music(), "GameMusic");
    EXPECT_NEAR(device.MusicVolume(), 1.0f, 1e-3) << "full until the award";
    float lowest = 1.0f;
    for (int frame = 0; frame < 60 * 60 && OpenPopupKeys().empty(); ++frame) {
        if (board.canSkipAward && Music() == "GameMusic") lowest = std::min(lowest, device.MusicVolume());
        Step();
    }
    ASSERT_EQ(OpenPopupKeys(), (std::vector<std::string>{"WinPopup"}));
    EXPECT_NEAR(lowest, 0.4f, 0.05f) << "lowered, not silenced";
    EXPECT_EQ(Music(), "ClearMusic");
    RunSeconds(1.5f);  // its fade in
    EXPECT_NEAR(device.MusicVolume(), 1.0f, 1e-3);
}
