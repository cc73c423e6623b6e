/*
 * Plays the road between title, map and level through taps, the back key and direct calls, then
 * reads off the scene, popups, services and stored settings that result. The usual order is to
 * store settings, open a scene, start an action and run the clock, because a change of scene
 * happens behind a wave and the next scene is active only some time later. Whatever a test needs
 * from the old scene it has to read before then, since the scene's objects are destroyed with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "core/SceneTransition.h"
#include "define/SceneNames.h"
#include "engine/ui/Image.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/SceneFixture.h"
#include "presentation/SpriteSwapper.h"
#include "services/AdvertiseManager.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Game::Scenes::HomeScene;

namespace {

class StartUpRoad : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Scenes are registered on one world, so a test that replaces the world has to register
        // them again before loading any.
        Game::Scenes::RegisterGameScenes(*world);
    }
    // The title, once its wave has drained away.
    HomeScene& OpenTitle() {
        world->LoadScene(Define::SceneName::HOME);
        RunSeconds(1.0f);
        HomeScene* home = Scene<HomeScene>();
        EXPECT_NE(home, nullptr);
        return *home;
    }
};

}  // namespace

TEST_F(StartUpRoad, ANewPlayerSailsStraightIntoLevelOneOthersSeeTheMap) {
    struct Case {
        int nextLevel;  // 0: never stored
        const char* scene;
    };
    // The edge lies between 1 and 2: with 1 stored, Play opens the level itself, with 2 it opens
    // the map, and 9 shows that later values stay with the map.
    const Case cases[] = {{0, "GameScene"}, {1, "GameScene"}, {2, "LevelScene"}, {9, "LevelScene"}};
    for (const Case& c : cases) {
        // The old world goes before the store is cleared and the new one is built after, so no
        // case begins with a setting from the one before.
        world.reset();
        ProtectedSettingsStore::DeleteAll();
        world = std::make_unique<Engine::World>();
        Game::Scenes::RegisterGameScenes(*world);
        // Zero skips the write, so the first case covers a missing key and the second a stored 1.
        if (c.nextLevel) ProtectedSettingsStore::SetInt("next_level", c.nextLevel);
        HomeScene& home = OpenTitle();
        manager().lastSelectedLevel = 7;  // left over from an earlier visit
        Engine::GameObject* play = world->Find("PlayButton");
        ASSERT_NE(play, nullptr);
        Tap(*play);
        EXPECT_TRUE(home.isSceneChanging());
        RunSeconds(2.0f);
        EXPECT_EQ(world->activeSceneName(), c.scene) << "next_level " << c.nextLevel;
        // c.scene is a plain character pointer, so it is wrapped in a string to compare the text
        // and not the addresses.
        if (std::string(c.scene) == "GameScene") {
            // The 7 set before the tap must have been overwritten, so this 1 cannot be a value
            // that simply stayed untouched.
            EXPECT_EQ(manager().lastSelectedLevel, 1);
            auto* game = Scene<Game::Scenes::GameScene>();
            ASSERT_NE(game, nullptr);
            EXPECT_TRUE(game->levelLoaded) << game->loadError;
            EXPECT_EQ(game->handOver.lastSelectedLevel, 1);
        }
    }
}

TEST_F(StartUpRoad, AChangeOfSceneKeepsTheServicesAndDropsTheRest) {
    ProtectedSettingsStore::SetInt("next_level", 3);
    HomeScene& home = OpenTitle();
    // Ids are copied out as numbers while the title still stands, because its objects cannot be
    // asked for them after the change.
    const uint64_t managerId = manager().gameObject().id();
    const uint64_t adsId = Core::AdvertiseManager::instance->gameObject().id();
    const uint64_t resourcesId = Core::ResourceManager::instance->gameObject().id();
    // An ordinary object, marked by hand, shows that surviving the load comes from the mark and is
    // not special to the services.
    Engine::GameObject& kept = world->CreateObject("KeptAcrossScenes");
    world->DontDestroyOnLoad(kept);
    const uint64_t titleId = home.gameObject().id();
    const uint64_t titleCanvasId = world->Find("Canvas")->id();
    const uint64_t keptId = kept.id();

    home.LoginTitle();
    RunSeconds(0.3f);
    EXPECT_EQ(world->activeSceneName(), "HomeScene") << "the title stays while the wave rises";
    RunSeconds(1.5f);
    ASSERT_EQ(world->activeSceneName(), "LevelScene");
    for (uint64_t id : {managerId, adsId, resourcesId, keptId}) EXPECT_NE(world->FindById(id), nullptr) << id;
    // Looked up by id and not by name, since the next scene can have a Canvas of its own.
    EXPECT_EQ(world->FindById(titleId), nullptr);
    EXPECT_EQ(world->FindById(titleCanvasId), nullptr);
    EXPECT_EQ(world->Find("HomeScene"), nullptr);
    EXPECT_NE(world->Find("LevelScene"), nullptr);
    // Still one of each service: the map's builder found them in place.
    EXPECT_EQ(Game::Common::PuzzleMatchManager::instance->gameObject().id(), managerId);
    EXPECT_EQ(Core::AdvertiseManager::instance->gameObject().id(), adsId);
}

TEST_F(StartUpRoad, TheTitleSignsInByItselfOnlyOnceThePlayerHasSignedInBefore) {
    ProtectedSettingsStore::SetInt("next_level", 60);
    OpenTitle().LoginTitle();
    EXPECT_EQ(services.signInAttempts(), 0);

    // The first LoginTitle has already been used on the old title, so the scene is loaded afresh
    // for the second visit.
    world->LoadScene(Define::SceneName::HOME);
    ProtectedSettingsStore::SetInt("isAutoLogin", 1);
    RunSeconds(1.0f);
    Scene<HomeScene>()->LoginTitle();
    // The count runs on across both visits; the first left it at 0, so 1 means a single sign-in,
    // made with isAutoLogin stored.
    EXPECT_EQ(services.signInAttempts(), 1);
    ASSERT_EQ(services.reports().size(), 2u) << "levels 10 and 50 are behind a player at 60";
}

TEST_F(StartUpRoad, TheSoundAndMusicSwitchesFlipTheStoredSettingsAndTheirLook) {
    HomeScene& home = OpenTitle();
    EXPECT_TRUE(home.soundButton->isShowingEnabled());
    Tap(*world->Find("SoundButton"));
    EXPECT_EQ(ProtectedSettingsStore::GetInt("sound_enabled"), 0);
    EXPECT_FALSE(home.soundButton->isShowingEnabled());
    EXPECT_EQ(audio.Count("effects:muted"), 1);
    // Two taps go off and on again, so the setting ends at 1 and the audio has heard one mute and
    // one unmute.
    Tap(*world->Find("MusicButton"));
    Tap(*world->Find("MusicButton"));
    EXPECT_EQ(ProtectedSettingsStore::GetInt("music_enabled"), 1);
    EXPECT_TRUE(home.musicButton->isShowingEnabled());
    EXPECT_EQ(audio.Count("music:muted"), 1);
    EXPECT_EQ(audio.Count("music:on"), 1);
}

TEST_F(StartUpRoad, TheBackKeyOnTheTitleAsksToQuitAndTheQuitButtonQuits) {
    OpenTitle();
    PressBack();
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"GameQuitPopUp"});
    RunSeconds(0.5f);
    Engine::GameObject* quit = nullptr;
    // The name is matched together with a parent called Panel, so a QuitButton placed elsewhere in
    // the scene is not taken for the popup's. The parent is read only once the name has matched.
    for (auto* button : All<Engine::Button>())
        if (button->gameObject().name() == "QuitButton" &&
            button->gameObject().transform().parent()->gameObject().name() == "Panel")
            quit = &button->gameObject();
    ASSERT_NE(quit, nullptr);
    Tap(*quit);
    EXPECT_TRUE(device.QuitRequested());
    // A second back press closes the question instead of asking again.
    PressBack();
    EXPECT_TRUE(OpenPopupKeys().empty());
}

TEST_F(StartUpRoad, FromALevelTheBackKeyPausesAndQuitReturnsToTheMap) {
    ProtectedSettingsStore::SetInt("next_level", 4);
    world->LoadScene(Define::SceneName::GAME);
    RunSecondsPastTheLesson(3.5f);  // the level's goals close by themselves and play starts
    ASSERT_EQ(world->activeSceneName(), "GameScene");
    EXPECT_TRUE(manager().isGameStarted);
    EXPECT_TRUE(OpenPopupKeys().empty());
    PressBack();
    // Half a second lets the popup finish opening before its button is looked up and tapped.
    RunSeconds(0.5f);
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"InGameSettingsPopup"});
    Engine::GameObject* quit = world->Find("QuitButton");
    ASSERT_NE(quit, nullptr);
    Tap(*quit);
    RunSeconds(6.0f);  // the wave, and the between-levels advert when one is due
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
}

TEST_F(StartUpRoad, AButtonWithASceneTransitionGoesThereBehindTheWave) {
    ProtectedSettingsStore::SetInt("next_level", 3);
    HomeScene& home = OpenTitle();
    Engine::GameObject& button = world->CreateObject("ToTheMap", world->Find("SceneCanvas"));
    auto& transition = button.AddComponent<Core::SceneTransition>();
    transition.scene = Define::SceneName::LEVEL;
    transition.PerformTransition();
    // Read straight after the call, while the title still exists: the transition has begun a
    // change on the current scene but has not yet replaced it.
    EXPECT_TRUE(home.isSceneChanging());
    EXPECT_EQ(world->activeSceneName(), "HomeScene");
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
}
