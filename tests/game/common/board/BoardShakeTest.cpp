/*
 * Measures how far the board moves sideways while a line wave crosses it. WatchALineWave loads a
 * board, fires a horizontal wave from (2, 1), steps 120 frames and returns the largest and the
 * final offset from rest. The test compares a wave in normal play with one during the award.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/GameBoard.h"
#include "presentation/ObjectShaker.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;

// The largest sideways offset of the board while a line wave crosses it, and where it rests after.
struct ShakeSeen {
    float largest = 0.0f;
    float atRest = 0.0f;
};

ShakeSeen WatchALineWave(bool awarding) {
    auto runner = BoardFixture::Load(LevelText("RGBYR / GBYRG / BYRGB"));
    GameBoard& b = runner->board();
    Veldane::Engine::Transform& shaken = b.tilesShaker->gameObject().transform();
    const float rest = shaken.localPosition.x;
    b.currentlyAwarding = awarding;
    b.ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, 2, 1);
    ShakeSeen seen;
    for (int i = 0; i < 120; ++i) {
        runner->Step();
        // The shake can go to either side, so the size of the offset is kept, not its sign.
        seen.largest = std::fmax(seen.largest, std::fabs(shaken.localPosition.x - rest));
        EXPECT_FLOAT_EQ(shaken.localPosition.y, 0.0f);
    }
    seen.atRest = shaken.localPosition.x - rest;
    return seen;
}

}  // namespace

TEST(BoardShake, ALineWaveShakesTheBoardSidewaysButNotDuringTheAward) {
    const ShakeSeen play = WatchALineWave(false);
    // The lower bound proves a visible shake; the small extra on the upper one allows for float
    // rounding.
    EXPECT_GT(play.largest, 0.02f);
    EXPECT_LE(play.largest, 0.1f + 1e-6f);
    EXPECT_FLOAT_EQ(play.atRest, 0.0f);

    const ShakeSeen award = WatchALineWave(true);
    EXPECT_FLOAT_EQ(award.largest, 0.0f);
}
