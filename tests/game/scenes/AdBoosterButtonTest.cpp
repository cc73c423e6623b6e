/*
 * Starts level 1, taps the free booster button and compares the number of special jewels before
 * and after the video. A finished video adds exactly one and removes the button, while a skipped
 * one changes neither.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Jewel.h"
#include "game/popups/PopupsFixture.h"
#include "game/scenes/GameScene.h"

using namespace Veldane;

namespace {

// The level scene's free booster for a video: the button shows the special jewel it offers,
// pays exactly one once a video has finished, and then goes.
class AdBoosterButton : public Testing::LevelPopupsTest {
protected:
    int SpecialJewels() const {
        int n = 0;
        // The cast gives null for an empty cell and for a tile that isn't a jewel, so both are
        // passed over. The flag then adds 0 or 1.
        for (const auto* tile : scene->board->newTiles)
            if (const auto* jewel = dynamic_cast<const Game::Common::Jewel*>(tile))
                n += jewel->IsSpecialJewel();
        return n;
    }
};

TEST_F(AdBoosterButton, AFinishedVideoTurnsOneJewelIntoTheOfferedSpecialAndTheButtonGoes) {
    OpenLevel(1);
    StartPlaying();
    ASSERT_NE(scene->adBoosterButton, nullptr);
    const char* sprites[] = {"LineBooster", "CrashBooster", "FishBooster", "ColorBomb"};
    // Both bounds are asserted because the index subscripts the four names below, and going on
    // with a bad one would read outside the array.
    ASSERT_GE(scene->adsBoosterTypeIndex, 0);
    ASSERT_LT(scene->adsBoosterTypeIndex, 4);
    EXPECT_EQ(scene->adsBoosterIcon->sprite, sprites[scene->adsBoosterTypeIndex]);
    const int before = SpecialJewels();

    Tap(*scene->adBoosterButton);
    RunSeconds(5.0f);  // the video loads and plays
    EXPECT_EQ(scene->adBoosterButton, nullptr);
    EXPECT_EQ(world->Find("AdBoosterButton"), nullptr);
    EXPECT_EQ(SpecialJewels(), before + 1);
}

TEST_F(AdBoosterButton, ASkippedVideoPaysNothingAndKeepsTheButton) {
    OpenLevel(1);
    StartPlaying();
    ads().outcome = Core::AdResult::Skipped;
    const int before = SpecialJewels();
    Tap(*scene->adBoosterButton);
    RunSeconds(5.0f);
    // A notice may be on top after the skip; it is closed so that the level is back in play before
    // the checks.
    if (Core::Popup* notice = scene->TopPopup()) notice->Close();
    RunSeconds(1.0f);
    EXPECT_NE(scene->adBoosterButton, nullptr);
    EXPECT_EQ(SpecialJewels(), before);
}

}  // namespace
