/*
 * Checks particle emission, ageing, drawing and repeatability. Emitters are configured first and
 * then started with Play, or given particles directly with Emit. Time advances through world steps
 * of 1/60 second or through Simulate with a chosen span, and results are read from the particle
 * list, the counters or the rendered items.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RenderList.h"
#include "engine/World.h"
#include "engine/ui/ParticleEmitter.h"

using namespace Veldane::Engine;

namespace {

// Turns off automatic play so that a test can finish its settings before the first particle
// appears, and fixes the seed so that random ranges repeat from run to run. The world owns the
// emitter, so the reference must not outlive it.
ParticleEmitter& MakeEmitter(World& world, const char* name = "fx") {
    auto& e = world.CreateObject(name).AddComponent<ParticleEmitter>();
    e.playOnEnable = false;
    e.seed = 7;
    e.Reseed(7);
    return e;
}

}  // namespace

TEST(ParticleEmitter, CountsStayWithinCapacityAndRate) {
    World world;
    auto& stream = MakeEmitter(world, "stream");
    stream.capacity = 20;
    // About 17 new particles a step against room for 20, so the emitter fills up almost at once
    // and later births are counted as dropped.
    stream.rateOverTime = 1000;
    stream.looping = true;
    stream.Play();
    int most = 0;
    for (int i = 0; i < 120; ++i) {
        world.Step();
        most = std::max(most, stream.particleCount());
    }
    EXPECT_EQ(most, 20);
    EXPECT_GT(stream.droppedCount(), 0);

    auto& steady = MakeEmitter(world, "steady");
    steady.capacity = 100;
    steady.rateOverTime = 30;
    steady.lifetime = {0.5f, 0.5f};
    steady.looping = true;
    steady.Play();
    for (int i = 0; i < 120; ++i) world.Step();
    EXPECT_NEAR(steady.particleCount(), 15, 1);  // rate × lifetime once the stream is steady
    EXPECT_EQ(steady.droppedCount(), 0);

    auto& burst = MakeEmitter(world, "burst");
    burst.capacity = 30;
    // Asks for 50 at time zero with room for 30: the first 30 live and the other 20 are counted as
    // dropped.
    burst.bursts = {{0.0f, 50}};
    burst.Play();
    world.Step();
    EXPECT_EQ(burst.particleCount(), 30);
    EXPECT_EQ(burst.droppedCount(), 20);
}

TEST(ParticleEmitter, BurstsFireOncePerCycleAndTheEffectFinishes) {
    World world;
    auto& e = MakeEmitter(world);
    e.duration = 0.5f;
    e.lifetime = {0.2f, 0.2f};
    e.bursts = {{0.0f, 3}, {0.25f, 2}};
    e.stopAction = ParticleStopAction::Disable;
    e.capacity = 100;
    e.Play();
    int emitted = 0, previous = 0;
    for (int i = 0; i < 60 && e.isPlaying(); ++i) {
        world.Step();
        // Counting rises in the total finds all births only because births and deaths never share
        // a step: the first burst dies at 0.2 s, before the second fires at 0.25 s.
        if (e.particleCount() > previous) emitted += e.particleCount() - previous;
        previous = e.particleCount();
    }
    EXPECT_EQ(emitted, 5);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 0);
    // The stop action switches off the whole game object, once emission has ended and the last
    // particle is gone.
    EXPECT_FALSE(e.gameObject().activeSelf());

    // Looping: a long frame that spans two whole cycles fires each cycle's bursts once.
    auto& loop = MakeEmitter(world, "loop");
    loop.duration = 0.5f;
    loop.looping = true;
    // Far longer than the simulated time, so no particle dies and the count equals the bursts
    // fired.
    loop.lifetime = {10, 10};
    loop.bursts = {{0.1f, 1}};
    loop.capacity = 100;
    loop.Play();
    // Bursts fall at 0.1 and 0.6 s; the third cycle's, at 1.1 s, is still ahead.
    loop.Simulate(1.05f);
    EXPECT_EQ(loop.particleCount(), 2);
    loop.Simulate(0.1f);  // 0.05 → 0.15 into the third cycle crosses its burst
    EXPECT_EQ(loop.particleCount(), 3);
}

TEST(ParticleEmitter, ParticlesFallAgeAndFadeOnScaledTime) {
    World world;
    auto& e = MakeEmitter(world);
    e.speed = {0, 0};
    e.gravity = {0, -10};
    e.lifetime = {2, 2};
    e.startSize = {1, 1};
    e.endSizeFactor = 0.0f;
    e.startColor = Color::White();
    e.endColor = {1, 1, 1, 0};
    e.angularVelocity = {90, 90};
    e.sprite = "spark";
    e.transform().localPosition = {3, 4};
    // Emits without Play, yet world steps still move and age the particle.
    e.Emit(1);
    for (int i = 0; i < 60; ++i) world.Step();
    ASSERT_EQ(e.particleCount(), 1);
    const auto& p = e.particles()[0];
    EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
    // Moving in 60 discrete steps can miss the exact 5 units by about 10 / 120 = 0.083, hence the
    // wide tolerance.
    EXPECT_NEAR(p.position.y, 4.0f - 5.0f, 0.1f);  // ½ g t² after one second
    EXPECT_NEAR(p.rotation, 90.0f, 0.01f);
    RenderList list;
    world.Render(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list.all()[0].color.a, 0.5f, 0.01f);  // half way through its life
    EXPECT_NEAR(list.all()[0].size.x, 0.5f, 0.01f);
    EXPECT_EQ(list.all()[0].space, RenderSpace::World);

    world.time().timeScale = 0.0f;  // a paused game freezes its effects...
    // Copied by value, so the following steps cannot change the height they are compared with.
    const float y = p.position.y;
    world.Step();
    EXPECT_FLOAT_EQ(e.particles()[0].position.y, y);
    e.useUnscaledTime = true;  // ...unless they run on real time
    world.Step();
    EXPECT_LT(e.particles()[0].position.y, y);
}

TEST(ParticleEmitter, SameSeedSameParticlesDifferentSeedDifferent) {
    // Each run builds its own world, so nothing but the seed can differ between two results.
    // Positions and sizes are compared exactly, without tolerance.
    auto run = [](uint32_t seed) {
        World world;
        auto& e = world.CreateObject("fx").AddComponent<ParticleEmitter>();
        e.Reseed(seed);
        e.shapeRadius = 0.5f;
        e.speed = {1, 3};
        e.Emit(10);
        for (int i = 0; i < 10; ++i) world.Step();
        std::vector<float> out;
        for (const auto& p : e.particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size});
        return out;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

TEST(ParticleEmitter, LocalSpaceParticlesFollowTheEmitter) {
    World world;
    auto& e = MakeEmitter(world);
    e.speed = {0, 0};
    e.lifetime = {5, 5};
    e.simulationSpace = ParticleSpace::Local;
    e.Emit(1);
    auto& w = MakeEmitter(world, "worldSpace");
    w.speed = {0, 0};
    w.lifetime = {5, 5};
    w.Emit(1);
    // Both emitters move after emitting, and no step runs before rendering. The local particle's
    // offset must therefore be applied when it is drawn, not when it is simulated.
    e.transform().localPosition = {2, 0};
    w.transform().localPosition = {2, 0};
    RenderList list;
    world.Render(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list.all()[0].position.x, 2.0f);  // moved with its emitter
    EXPECT_FLOAT_EQ(list.all()[1].position.x, 0.0f);  // stayed where it was born
}
