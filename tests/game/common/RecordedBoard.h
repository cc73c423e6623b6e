/*
 * Loads a level, plugs recorders into the board and lets it settle, so a test begins with a quiet
 * board. The recorders go in after loading but before settling, so they may already hold entries
 * before the test's first move.
 */
#pragma once
// A level's board settled and played with its sounds, vibrations and events recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/Device.h"
#include "game/common/BoardFixture.h"
#include "game/common/TurnTestSupport.h"
#include "game/common/board/BoardSounds.h"
#include "game/common/board/GameBoard.h"

namespace BoardFixture {

struct RecordedBoard {
    explicit RecordedBoard(const LevelText& level, uint64_t seed = 1) : runner(Load(level, seed)) {
        previous = Veldane::Engine::Device::SetCurrent(&device);
        board().soundPlayer = &sounds;
        board().trace = &trace;
        EXPECT_TRUE(runner->RunUntilSettled());
    }
    // Puts the earlier device back, since ours dies with this object; nested boards must therefore
    // end in reverse order.
    ~RecordedBoard() { Veldane::Engine::Device::SetCurrent(previous == &device ? nullptr : previous); }
    RecordedBoard(const RecordedBoard&) = delete;
    RecordedBoard& operator=(const RecordedBoard&) = delete;

    Veldane::Game::Common::GameBoard& board() { return runner->board(); }

    std::unique_ptr<Veldane::Game::Common::BoardRunner> runner;
    Veldane::Engine::RecordingDevice device;
    Veldane::Engine::Device* previous = nullptr;
    Veldane::Game::Common::RecordingSoundPlayer sounds;
    // Has to stay below runner: members are initialized in declaration order, and this one reads
    // the board's width.
    TurnTest::RecordingTrace trace{runner->board().Width()};
};

}  // namespace BoardFixture
