#include <gtest/gtest.h>

#include <set>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "presentation/PellaraAnimation.h"

using namespace Veldane;
using Presentation::PellaraAnimation;
using State = PellaraAnimation::State;

namespace {

struct MascotFixture {
    Engine::World world;
    Engine::GameObject& object = world.CreateObject("Mascot");
    Engine::Image& image = object.AddComponent<Engine::Image>();
    PellaraAnimation& pellara = object.AddComponent<PellaraAnimation>();

    MascotFixture() {
        pellara.image = &image;
        pellara.idlePeriodMin = 1.0f;
        pellara.idlePeriodMax = 2.0f;
        Run(0.02f);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world.Step(1.0f / 60.0f);
    }
};

}  // namespace

TEST(PellaraAnimation, IdlesWithAHopOrASwayAtRandomPeriodsWhileHappy) {
    MascotFixture f;
    std::set<State> seen;
    int variations = 0;
    State last = f.pellara.state();
    for (int frame = 0; frame < 60 * 30; ++frame) {
        f.Run(1.0f / 60.0f);
        const State now = f.pellara.state();
        if (now != last && (now == State::Idle1 || now == State::Idle2)) ++variations;
        seen.insert(now);
        last = now;
    }
    // One variation every 1 to 2 s (plus the move itself) over 30 s, both kinds, always back to idle.
    EXPECT_GE(variations, 10);
    EXPECT_LE(variations, 30);
    EXPECT_TRUE(seen.count(State::Idle1) && seen.count(State::Idle2));
    EXPECT_EQ(f.image.sprite, PellaraAnimation::SpriteOf(f.pellara.state()));
}

TEST(PellaraAnimation, CheersPassBackToHerMoodAndTheClearLasts) {
    MascotFixture f;
    f.pellara.PlayCheers();
    EXPECT_EQ(f.pellara.state(), State::Cheers);
    EXPECT_EQ(f.image.sprite, "pellara_cheer");
    f.Run(1.2f);
    EXPECT_EQ(f.pellara.state(), State::Idle);

    // Low on moves: sad, and no idle variations while she is.
    f.pellara.SetSadMood();
    EXPECT_EQ(f.pellara.state(), State::Sad);
    EXPECT_EQ(f.image.sprite, "pellara_sad");
    f.Run(5.0f);
    EXPECT_EQ(f.pellara.state(), State::Sad);
    // A cheer while sad lifts her for a moment, then the gloom returns.
    f.pellara.PlayCheers();
    EXPECT_EQ(f.pellara.state(), State::Cheers);
    f.Run(1.2f);
    EXPECT_EQ(f.pellara.state(), State::Sad);

    // The win: she celebrates and stays so; later cheers do not cut it short.
    f.pellara.PlayClear();
    EXPECT_EQ(f.image.sprite, "pellara_clear");
    f.pellara.PlayCheers();
    f.pellara.SetSadMood();
    f.Run(5.0f);
    EXPECT_EQ(f.pellara.state(), State::Clear);
    f.Run(0.1f);
    EXPECT_NEAR(f.object.transform().localScale.x, 1.15f, 1e-3f);  // her celebration's grown pose
}
