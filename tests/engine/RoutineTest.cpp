/*
 * Runs coroutines owned by a component and records what each did and in which frame. StartRoutine
 * runs a routine at once up to its first wait, and each later world Step resumes those whose wait
 * is over, in start order. A routine lives only as long as its component is enabled, on an active
 * object and not destroyed. The logs read "what@frame", with frame 0 meaning before the first
 * Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

using namespace Veldane::Engine;

namespace {

// A component that records what its routines did, frame by frame.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void Note(const std::string& what) { log->push_back(what + "@" + std::to_string(world().time().frameCount)); }

    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine Waits(float seconds, std::string name) {
        Note(name + ":start");
        co_await WaitSeconds{seconds};
        Note(name + ":end");
    }
    Routine RealWaits(float seconds) {
        co_await WaitRealSeconds{seconds};
        Note("real:end");
    }
    Routine Frames(int n, std::string name) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            Note(name);
        }
    }
    Routine Child(std::string name) {
        Note(name + ":child-start");
        co_await NextFrame{};
        Note(name + ":child-end");
    }
    Routine Parent() {
        Note("parent:start");
        co_await Child("a");
        Note("parent:after-a");
        co_await Immediate();
        Note("parent:after-immediate");
    }
    Routine Immediate() {
        Note("immediate");
        co_return;
    }
    bool flag = false;
    Routine Until() {
        // The lambda reads flag through this each time it is asked, so a change made between
        // frames is seen.
        co_await WaitUntil{[this] { return flag; }};
        Note("until");
    }
};

struct Fixture {
    World world;
    std::vector<std::string> log;
    // As a reference it is bound once, from the world, so world must be declared before it.
    Recorder& rec;
    Fixture() : rec(world.CreateObject("r").AddComponent<Recorder>()) { rec.log = &log; }
    void Frames(int n) {
        // Each step is 0.1 s of real time, the number on which the frame counts in the tests are
        // based.
        for (int i = 0; i < n; ++i) world.Step(0.1f);
    }
};

}  // namespace

TEST(Routine, WaitSecondsFollowsScaledTimeAndRealSecondsIgnoresIt) {
    Fixture f;
    f.world.time().timeScale = 0.5f;
    f.rec.StartRoutine(f.rec.Waits(0.3f, "scaled"));  // 0.05 s of game time a frame: 6 frames
    f.rec.StartRoutine(f.rec.RealWaits(0.3f));        // 0.1 s of real time a frame: 3 frames
    f.Frames(8);
    EXPECT_EQ(f.log, (std::vector<std::string>{"scaled:start@0", "real:end@3", "scaled:end@6"}));
}

TEST(Routine, ResumesOncePerPassInStartOrderAndNeverInTheFrameItWaited) {
    Fixture f;
    f.rec.StartRoutine(f.rec.Frames(2, "first"));
    f.rec.StartRoutine(f.rec.Frames(2, "second"));
    f.Frames(3);
    // Nothing is logged at frame 0: both routines are started there, but NextFrame holds them
    // until the first step.
    EXPECT_EQ(f.log, (std::vector<std::string>{"first@1", "second@1", "first@2", "second@2"}));
}

TEST(Routine, NestedRoutinesRunInlineAndTheParentGoesOnAfterTheChild) {
    Fixture f;
    f.rec.StartRoutine(f.rec.Parent());
    f.Frames(3);
    // The child waited, so its parent goes on one pass after the child ends: frame 1, then frame
    // 2. Immediate never waits, so its parent continues within the same frame.
    EXPECT_EQ(f.log, (std::vector<std::string>{"parent:start@0", "a:child-start@0", "a:child-end@1",
                                               "parent:after-a@2", "immediate@2", "parent:after-immediate@2"}));
}

TEST(Routine, WaitUntilGoesOnInTheFirstPassTheConditionHolds) {
    Fixture f;
    f.rec.StartRoutine(f.rec.Until());
    f.Frames(2);
    EXPECT_TRUE(f.log.empty());
    f.rec.flag = true;
    f.Frames(1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"until@3"}));
}

TEST(Routine, StopsByHandleWithOwnerDisableDeactivationAndDestroy) {
    enum class Ending { Handle, DisableComponent, DeactivateObject, DestroyObject };
    for (Ending ending : {Ending::Handle, Ending::DisableComponent, Ending::DeactivateObject, Ending::DestroyObject}) {
        Fixture f;
        RoutineHandle h = f.rec.StartRoutine(f.rec.Frames(10, "tick"));
        // This one is started second and is in the middle of a nested chain after one frame, so
        // stopping must also cover a parent that awaits a child.
        RoutineHandle child = f.rec.StartRoutine(f.rec.Parent());
        f.Frames(1);
        ASSERT_TRUE(f.world.routines().IsRunning(h));
        switch (ending) {
            // A handle stops just its own routine, so both are needed here. The other endings act
            // on the owner and must stop everything it started.
            case Ending::Handle: f.rec.StopRoutine(h); f.rec.StopRoutine(child); break;
            case Ending::DisableComponent: f.rec.SetEnabled(false); break;
            case Ending::DeactivateObject: f.rec.gameObject().SetActive(false); break;
            case Ending::DestroyObject: f.world.Destroy(f.rec.gameObject()); break;
        }
        // The log lives in the fixture, not in the component, so it can still be read after the
        // object is destroyed.
        const size_t before = f.log.size();
        if (ending != Ending::DestroyObject) {
            f.Frames(3);
            EXPECT_EQ(f.log.size(), before) << static_cast<int>(ending);
        } else {
            f.Frames(3);  // the recorder is gone; nothing may touch it
        }
        EXPECT_EQ(f.world.routines().runningCount(), 0u) << static_cast<int>(ending);
    }
}

TEST(Routine, StartedOnAnInactiveObjectDoesNotRun) {
    Fixture f;
    f.rec.gameObject().SetActive(false);
    RoutineHandle h = f.rec.StartRoutine(f.rec.Frames(1, "never"));
    // An empty handle tells the caller that nothing was started.
    EXPECT_FALSE(h);
    f.Frames(2);
    EXPECT_TRUE(f.log.empty());
}

TEST(Routine, LongChainsOfChildrenDoNotGrowTheStack) {
    struct Chain : Component {
        int finished = 0;
        Routine Link(int depth) {
            // Each link awaits the next before counting itself, so the deepest one finishes first
            // and all the others are suspended at that moment.
            if (depth > 0) co_await Link(depth - 1);
            ++finished;
        }
    };
    World world;
    auto& chain = world.CreateObject("c").AddComponent<Chain>();
    chain.StartRoutine(chain.Link(2000));
    // Depths 2000 down to 0 make 2001 links. No Step is called, so the whole chain must finish
    // inside StartRoutine.
    EXPECT_EQ(chain.finished, 2001);
}
