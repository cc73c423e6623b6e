/*
 * Opens the level regeneration popup on the map and samples its text frame by frame, to check both
 * the animated dots and the moment it closes itself. The fixture only loads the map; the single
 * test steps the world by hand, because the text has to be read after each frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "engine/ui/Text.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneFixture.h"

using namespace Veldane;

namespace {

class RegenPopup : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
        Core::ProtectedSettingsStore::SetInt("GiftDay", 3151030);
        Core::ProtectedSettingsStore::SetInt("GiftYear", 2024);
        world->LoadScene(Define::SceneName::LEVEL);
        RunSeconds(1.0f);
        scene = Scene<Game::Scenes::LevelScene>();
        ASSERT_NE(scene, nullptr);
    }
    Game::Scenes::LevelScene* scene = nullptr;
};

TEST_F(RegenPopup, TheDotsCountUpAndThePopupClosesItselfIgnoringTheBackKey) {
    auto* popup = scene->OpenPopup<Game::Popups::RegenLevelPopup>(
        Game::Popups::RegenLevelPopup::TEMPLATE_PATH, nullptr, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->text, nullptr);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 80; ++frame) {  // 1.33 s: three dots and the start of the next round
        Step();
        // Stores a text only when it differs from the last one, so a line held for many frames
        // appears once and the return to one dot adds a fourth entry.
        if (shown.empty() || shown.back() != popup->text->text) shown.push_back(popup->text->text);
        if (frame == 10) popup->OnPushedBack();  // the back key while it is open
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Regenerating level.", "Regenerating level..",
                                               "Regenerating level...", "Regenerating level."}));
    EXPECT_FALSE(popup->isClose);
    // 80 frames at 60 a second plus 0.3 s make about 1.63 s.
    RunSeconds(0.3f);  // past 1.5 s
    EXPECT_TRUE(popup->isClose);
}

}  // namespace
