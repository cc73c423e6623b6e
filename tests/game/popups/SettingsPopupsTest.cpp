/*
 * Drives the pause menu in a level and the settings popup on the map, and checks that both read
 * and write the same stored switches. Most tests start a level with OpenLevel and StartPlaying,
 * open the menu with Pause, then cross to the map with MapSettings, which loads it if needed. The
 * outcome is read from the popup itself, the settings store, and the recording audio, device and
 * game service. Where no level is opened, the test registers the scenes and creates the Loader
 * itself before it asks for the map.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ProtectedSettingsStore.h"
#include "define/Links.h"
#include "define/SceneNames.h"
#include "engine/Device.h"
#include "engine/ui/RectTransform.h"
#include "game/popups/InGameSettingsPopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/LosePopup.h"
#include "game/popups/PopupsFixture.h"
#include "game/popups/SettingsPopup.h"
#include "game/scenes/LevelScene.h"
#include "presentation/SpriteSwapper.h"
#include "services/FirebaseManager.h"
#include "services/LevelStatsStore.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Game::Popups::InGameSettingsPopup;
using Game::Popups::SettingsPopup;
using Game::Popups::SettingsSwitchesPopup;

namespace {

// Adds the two ways into the settings to the level fixture. The inherited scene pointer is set in
// OpenLevel alone, so after a replay or a move to the map the current scene has to be looked up
// again with Scene.
class SettingsPopups : public Testing::LevelPopupsTest {
protected:
    Engine::GameObject& PauseButton() {
        Engine::GameObject* button = world->Find(InGameSettingsPopup::PAUSE_BUTTON);
        EXPECT_NE(button, nullptr);
        return *button;
    }
    // Opens the pause menu the way the player does and lets it grow in.
    InGameSettingsPopup* Pause() {
        // The same button closes an open menu, so call this with the menu closed. The result is
        // null when another kind of popup is on top, which is why callers assert it.
        Tap(PauseButton());
        RunSeconds(0.5f);
        return Top<InGameSettingsPopup>();
    }
    // Goes to the map and opens its settings through the map's own button.
    SettingsPopup* MapSettings() {
        // With the map already loaded this step is skipped, so a test can reopen the settings
        // without starting the map afresh.
        if (!Scene<Game::Scenes::LevelScene>()) {
            world->LoadScene(Define::SceneName::LEVEL);
            RunSeconds(1.0f);
        }
        auto* map = Scene<Game::Scenes::LevelScene>();
        if (!map) return nullptr;
        // Closes from the top down, half a second for each, until none is left to cover the
        // settings button.
        while (Core::Popup* top = map->TopPopup()) {  // the daily gift, when it is due
            top->Close();
            RunSeconds(0.5f);
        }
        Engine::GameObject* button = world->Find("SettingsButton");
        if (!button) return nullptr;
        Tap(*button);
        RunSeconds(0.5f);
        return dynamic_cast<SettingsPopup*>(map->TopPopup());
    }
    // Counts the recorded OpenUrl calls whose address matches exactly.
    int Opened(const std::string& url) const {
        int n = 0;
        for (const auto& call : device.Calls())
            n += call.kind == Engine::RecordingDevice::Kind::OpenUrl && call.text == url;
        return n;
    }
};

// A missing switch reads as off, so an expected false does not prove that the switch exists.
bool Shows(const Presentation::SpriteSwapper* trigger) {
    return trigger && trigger->isShowingEnabled();
}

}  // namespace

TEST_F(SettingsPopups, ThePauseButtonOpensTheMenuAndASecondPressClosesIt) {
    OpenLevel(3);
    StartPlaying();
    // Measured before the menu opens, as the reference for the position once the button has been
    // lifted.
    const Engine::RectF before = PauseButton().GetComponent<Engine::RectTransform>()->ScreenRect();
    InGameSettingsPopup* pause = Pause();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(scene->canPopup());
    // Lifted above the popup, the button stays where the player saw it.
    const Engine::RectF after = PauseButton().GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_NEAR(after.y, before.y, 0.5f);
    EXPECT_NEAR(after.w, before.w, 0.5f);

    // isClose is set by the press itself; the popup leaves the open list during the second that
    // follows.
    Tap(PauseButton());
    EXPECT_TRUE(pause->isClose);
    RunSeconds(1.0f);
    EXPECT_TRUE(OpenPopupKeys().empty());
    EXPECT_TRUE(scene->canPopup());

    ASSERT_NE(Pause(), nullptr) << "opens again after closing";
}

// Once lifted, the button can still be tapped with the lose popup open. Such a tap must neither
// close that popup nor put the pause menu on top of it.
TEST_F(SettingsPopups, ThePauseButtonLeavesTheEndOfTheLevelAlone) {
    OpenLevel(3);
    StartPlaying();
    InGameSettingsPopup* pause = Pause();  // lifts the button above every popup from now on
    ASSERT_NE(pause, nullptr);
    pause->Close();
    RunSeconds(1.0f);
    scene->EndGame();
    scene->OpenLosePopup();
    RunSeconds(0.5f);
    auto* lose = Top<Game::Popups::LosePopup>();
    ASSERT_NE(lose, nullptr);
    Tap(PauseButton());
    RunSeconds(0.5f);
    EXPECT_FALSE(lose->isClose);
    EXPECT_EQ(Top<Game::Popups::LosePopup>(), lose);
}

TEST_F(SettingsPopups, EscapeClosesEachSettingsPopup) {
    OpenLevel(3);
    StartPlaying();
    InGameSettingsPopup* pause = Pause();
    ASSERT_NE(pause, nullptr);
    PressBack();
    EXPECT_TRUE(pause->isClose);
    RunSeconds(1.0f);
    EXPECT_TRUE(scene->canPopup());
    EXPECT_FALSE(scene->isSceneChanging()) << "the back key closed the menu, not the level";

    SettingsPopup* settings = MapSettings();
    ASSERT_NE(settings, nullptr);
    PressBack();
    EXPECT_TRUE(settings->isClose);
}

// The map's popup is a different object from the pause menu, so the choice can reach it only
// through what was kept. Sound and vibration are checked as well, to show that turning music off
// leaves them on.
TEST_F(SettingsPopups, MusicTurnedOffInThePauseMenuStaysOffOnTheMap) {
    OpenLevel(3);
    StartPlaying();
    InGameSettingsPopup* pause = Pause();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(Shows(pause->musicButtonTrigger));
    Tap(*world->Find("MusicButton"));
    EXPECT_FALSE(Shows(pause->musicButtonTrigger));
    EXPECT_EQ(ProtectedSettingsStore::GetInt("music_enabled"), 0);
    EXPECT_EQ(audio.Count("music:muted"), 1);

    Tap(*world->Find("QuitButton"));
    // Gives quitting time to finish; MapSettings then loads the map only if it is not already the
    // current scene.
    RunSeconds(2.0f);
    SettingsPopup* settings = MapSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(Shows(settings->musicButtonTrigger));
    EXPECT_TRUE(Shows(settings->soundButtonTrigger));
    EXPECT_TRUE(Shows(settings->vibrationButtonTrigger));
}

TEST_F(SettingsPopups, ReplayFromThePauseMenuCountsOneReplayAndLoadsTheSameLevelAgain) {
    OpenLevel(3);
    StartPlaying();
    const uint64_t first = scene->gameObject().id();  // ids are never reused, addresses may be
    // The test compares against this starting count, so replays already in the store do not
    // matter.
    const uint64_t replaysBefore = Core::FirebaseManager::Store().Count(3, "Replay");
    InGameSettingsPopup* pause = Pause();
    ASSERT_NE(pause, nullptr);
    pause->OnReplayButtonPressed();
    EXPECT_TRUE(pause->isClose);
    pause->OnReplayButtonPressed();  // a second press while it closes asks for nothing more
    EXPECT_EQ(Core::FirebaseManager::Store().Count(3, "Replay"), replaysBefore + 1) << "one replay counted";
    RunSeconds(2.0f);
    // Looked up afresh, since scene still refers to the try that was left.
    auto* again = Scene<Game::Scenes::GameScene>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->gameObject().id(), first);
    EXPECT_TRUE(again->levelLoaded);
    EXPECT_EQ(again->handOver.lastSelectedLevel, 3);
    EXPECT_EQ(manager().lastSelectedLevel, 3);
    EXPECT_FALSE(again->gameStarted) << "a fresh try begins with its goals";
    EXPECT_NE(dynamic_cast<Game::Popups::LevelGoalsPopup*>(again->TopPopup()), nullptr);
}

TEST_F(SettingsPopups, SwitchesShowAndFlipTheStoredValues) {
    // Pointers to members of the shared base class let one table drive the switches of both
    // popups: press is the handler to call, trigger the sprite that shows the result.
    struct Case {
        const char* key;
        void (SettingsSwitchesPopup::*press)();
        Presentation::SpriteSwapper* SettingsSwitchesPopup::*trigger;
    };
    const Case cases[] = {
        {"music_enabled", &SettingsSwitchesPopup::OnMusicButtonPressed,
         &SettingsSwitchesPopup::musicButtonTrigger},
        {"sound_enabled", &SettingsSwitchesPopup::OnSoundButtonPressed,
         &SettingsSwitchesPopup::soundButtonTrigger},
        {"vibe_enabled", &SettingsSwitchesPopup::OnVibrateButtonPressed,
         &SettingsSwitchesPopup::vibrationButtonTrigger},
    };
    OpenLevel(3);
    StartPlaying();
    // Mixed stored values, so a switch that read the wrong key would show it.
    ProtectedSettingsStore::SetInt("music_enabled", 0);
    // All three are stored before Pause, so the menu opens on them: music off, sound on, vibration
    // off.
    ProtectedSettingsStore::SetInt("sound_enabled", 1);
    ProtectedSettingsStore::SetInt("vibe_enabled", 0);
    InGameSettingsPopup* pause = Pause();
    ASSERT_NE(pause, nullptr);
    SettingsSwitchesPopup& popup = *pause;
    for (const Case& c : cases) {
        const int stored = ProtectedSettingsStore::GetInt(c.key);
        EXPECT_EQ(Shows(popup.*c.trigger), stored == 1) << c.key;
        (popup.*c.press)();
        // A press flips the stored value: music goes 0 to 1, sound 1 to 0 and vibration 0 to 1.
        EXPECT_EQ(ProtectedSettingsStore::GetInt(c.key), 1 - stored) << c.key;
        EXPECT_EQ(Shows(popup.*c.trigger), stored == 0) << c.key;
    }
    // These follow from the three flips above: music came on, effects went silent and vibration
    // came on with one 20 ms buzz.
    EXPECT_EQ(audio.Count("music:on"), 1);
    EXPECT_EQ(audio.Count("effects:muted"), 1);
    EXPECT_TRUE(manager().canVibrate());
    EXPECT_EQ(Vibrations(20), 1) << "turning vibration on buzzes once";

    // The map's popup reads what the pause menu wrote.
    pause->Close();
    RunSeconds(1.0f);
    SettingsPopup* settings = MapSettings();
    ASSERT_NE(settings, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(Shows(settings->*c.trigger), ProtectedSettingsStore::GetInt(c.key) == 1) << c.key;
    // The loop left sound at 0, so this press through the map's popup brings it back to 1.
    settings->OnSoundButtonPressed();
    EXPECT_EQ(ProtectedSettingsStore::GetInt("sound_enabled"), 1);
    EXPECT_EQ(audio.Count("effects:on"), 1);
}

// Walks one popup through a failed sign-in, a successful one and a sign-out, then opens a second
// popup while signed in. The label, the switch sprite and the stored isAutoLogin value are checked
// along the way.
TEST_F(SettingsPopups, TheSignInSwitchFollowsTheGameService) {
    Game::Scenes::RegisterGameScenes(*world);
    world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
    ProtectedSettingsStore::SetInt("next_level", 12);
    services.signInSucceeds = false;
    SettingsPopup* settings = MapSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->googleLoginText, nullptr);
    EXPECT_EQ(settings->googleLoginText->text, SettingsPopup::LOG_IN);
    EXPECT_EQ(settings->loginImage->sprite, settings->googleImg);

    settings->OnGoogleLoginButtonPressed();
    EXPECT_EQ(services.signInAttempts(), 1);
    EXPECT_EQ(settings->googleLoginText->text, SettingsPopup::LOG_IN) << "a failed sign-in leaves it off";
    EXPECT_FALSE(Shows(settings->googleLoginButtonTrigger));
    EXPECT_TRUE(services.reports().empty());
    EXPECT_EQ(ProtectedSettingsStore::GetInt("isAutoLogin"), 0) << "no automatic sign-in after a failed one";

    // The same popup tries again, so this is the second attempt; the sign-out below must leave the
    // count at 2.
    services.signInSucceeds = true;
    settings->OnGoogleLoginButtonPressed();
    EXPECT_TRUE(services.IsAuthenticated());
    EXPECT_EQ(settings->googleLoginText->text, SettingsPopup::LOG_OUT);
    EXPECT_TRUE(Shows(settings->googleLoginButtonTrigger));
    EXPECT_FALSE(services.reports().empty()) << "achievements are reported after signing in";
    EXPECT_EQ(ProtectedSettingsStore::GetInt("isAutoLogin"), 1) << "the next title signs in by itself";

    settings->OnGoogleLoginButtonPressed();
    EXPECT_FALSE(services.IsAuthenticated());
    EXPECT_EQ(services.signInAttempts(), 2) << "signing out asks for no sign-in";
    EXPECT_EQ(settings->googleLoginText->text, SettingsPopup::LOG_IN);
    EXPECT_TRUE(ProtectedSettingsStore::HasKey("isAutoLogin"));
    // The default of 1 would come back if the key were missing, so a 0 here has to be a stored
    // one.
    EXPECT_EQ(ProtectedSettingsStore::GetInt("isAutoLogin", 1), 0) << "signing out stops the automatic sign-in";

    // Opened while signed in, it says so from the start.
    services.SignIn(nullptr);
    // The sign-in went straight to the service, past this popup. A new popup is opened to check
    // that the label is taken from the service's state at opening.
    settings->Close();
    RunSeconds(1.0f);
    settings = MapSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->googleLoginText->text, SettingsPopup::LOG_OUT);
}

// Taps the real buttons rather than calling handlers, so their wiring is tested too. The two links
// leave the popup open; the close button ends it.
TEST_F(SettingsPopups, TheLinksOpenInTheBrowser) {
    Game::Scenes::RegisterGameScenes(*world);
    world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
    SettingsPopup* settings = MapSettings();
    ASSERT_NE(settings, nullptr);
    Tap(*world->Find("PolicyButton"));
    Tap(*world->Find("MoreGamesButton"));
    EXPECT_EQ(Opened(Define::Links::PRIVACY_POLICY), 1);
    EXPECT_EQ(Opened(Define::Links::MORE_GAMES), 1);
    EXPECT_FALSE(settings->isClose);
    Tap(*world->Find("CloseButton"));
    EXPECT_TRUE(settings->isClose);
}

namespace {

// Runs four rounds: pause menu with and without a vibrator, then map settings with and without
// one.
TEST_F(SettingsPopups, TheVibrationSwitchIsShownOnlyWhereSomethingCanVibrate) {
    // The pause menu first, then the map's settings, each with and without anything to buzz.
    OpenLevel(3);
    StartPlaying();
    for (int where = 0; where < 2; ++where) {
        for (const bool felt : {true, false}) {
            // Set before the popup opens, and the popup is closed at the end of the round, so the
            // next one is laid out for the new value.
            device.SetHasVibrator(felt);
            // Both branches are cast to the shared base because the conditional operator needs one
            // common type.
            SettingsSwitchesPopup* popup = where == 0 ? static_cast<SettingsSwitchesPopup*>(Pause())
                                                      : static_cast<SettingsSwitchesPopup*>(MapSettings());
            ASSERT_NE(popup, nullptr) << felt << where;
            EXPECT_EQ(popup->vibrationButtonTrigger->gameObject().activeSelf(), felt) << where;
            // The remaining two stand centred on the row when the third has gone.
            auto x = [](Presentation::SpriteSwapper* s) {
                return s->gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition().x;
            };
            if (felt) {
                EXPECT_FLOAT_EQ(x(popup->musicButtonTrigger), -SettingsSwitchesPopup::SWITCH_SPACING);
                EXPECT_FLOAT_EQ(x(popup->soundButtonTrigger), 0.0f);
            } else {
                // Centred means equal distances either side of zero, for example -60 and 60, which
                // add up to 0. The three-switch places, -SWITCH_SPACING and 0, would not.
                EXPECT_FLOAT_EQ(x(popup->musicButtonTrigger) + x(popup->soundButtonTrigger), 0.0f) << where;
            }
            popup->Close();
            // The menu has to be gone before the next Pause, whose tap would otherwise meet a menu
            // that is still closing.
            RunSeconds(0.6f);
        }
    }
}

}  // namespace
