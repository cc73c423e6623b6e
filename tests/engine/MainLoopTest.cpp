#include <gtest/gtest.h>

#include <vector>

#include "engine/MainLoop.h"

using namespace Veldane::Engine;

// On the desktop the loop is ours: frames run until one says stop, then `finished` runs once,
// before the call returns (the window's caller reads the result right after).
TEST(MainLoop, RunsFramesUntilOneStopsThenFinishesOnceBeforeReturning) {
    std::vector<int> events;
    int frame = 0;
    RunMainLoop(
        [&] {
            events.push_back(++frame);
            return frame < 3;
        },
        [&] { events.push_back(0); });
    events.push_back(-1);
    EXPECT_EQ(events, (std::vector<int>{1, 2, 3, 0, -1}));
    static_assert(MainLoopReturns());
}
