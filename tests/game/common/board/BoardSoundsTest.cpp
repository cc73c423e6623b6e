/*
 * Queues sound keys on a board's sound queue, flushes them into a recording player and checks
 * which names, order and delays come out.
 */
#include <gtest/gtest.h>

#include "game/common/board/BoardSounds.h"

namespace Veldane::Game::Common {
namespace {

TEST(BoardSounds, AStepSoundsEachKeyOnceLastQueuedFirst) {
    BoardSounds sounds;
    RecordingSoundPlayer sink;
    sounds.SetPlayer(&sink);
    // Twenty adds of one key must leave a single entry, so together with Ice the flush plays 2
    // sounds and not 21.
    for (int i = 0; i < 20; ++i) sounds.AddKeepSoundKey("JewelMatch");
    sounds.AddKeepSoundKey("Ice");
    sounds.PlayKeepSounds();
    ASSERT_EQ(sink.played.size(), 2u);
    EXPECT_EQ(sink.played[0].name, "Ice");
    EXPECT_EQ(sink.played[1].name, "JewelMatch");
    sounds.PlayKeepSounds();  // nothing left
    EXPECT_EQ(sink.played.size(), 2u);
}

TEST(BoardSounds, DelayedKeysWaitForAFlushWithAnImmediateKey) {
    BoardSounds sounds;
    RecordingSoundPlayer sink;
    sounds.SetPlayer(&sink);
    sounds.AddKeepDelaySoundKey("LineVerticalHorizontal", 0.5f);
    sounds.AddKeepDelaySoundKey("LineVerticalHorizontal", 0.5f);
    sounds.PlayKeepSounds();
    EXPECT_TRUE(sink.played.empty());
    // The immediate key releases the delayed one, which its two adds left queued once and which
    // sounds second with its delay intact.
    sounds.AddKeepSoundKey("JewelMatch");
    sounds.PlayKeepSounds();
    ASSERT_EQ(sink.played.size(), 2u);
    EXPECT_EQ(sink.played[0].name, "JewelMatch");
    EXPECT_EQ(sink.played[1].name, "LineVerticalHorizontal");
    EXPECT_FLOAT_EQ(sink.played[1].delay, 0.5f);
}

}  // namespace
}  // namespace Veldane::Game::Common
