/*
 * Checks that a shake keeps an object within fixed bounds of its rest pose and puts it back
 * exactly afterwards. Each test starts a shake, steps the world at 60 frames per second and reads
 * the transform between steps. The random path itself is not compared; only its limits, its fade
 * and the restored pose are.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "presentation/ObjectShaker.h"

using namespace Veldane;
using Presentation::ObjectShaker;

namespace {

// The members depend on their order: the world makes the object, and the object makes the shaker.
struct ShakerFixture {
    Engine::World world;
    Engine::GameObject& object = world.CreateObject("Tiles");
    ObjectShaker& shaker = object.AddComponent<ObjectShaker>();

    ShakerFixture() {
        // The rest pose is away from zero, so a shaker that restores to the origin instead of the
        // recorded pose is caught.
        object.transform().localPosition = {2.0f, -3.0f};
        object.transform().localRotation = 10.0f;
        world.Step(1.0f / 60.0f);
    }
    Engine::Vec2 offset() const { return object.transform().localPosition - Engine::Vec2{2.0f, -3.0f}; }
};

}  // namespace

TEST(ObjectShaker, HorizontalShakeStaysOnTheRowFadesAndComesBackExactly) {
    ShakerFixture f;
    f.shaker.ShakeObjectOnlyHorizontal();  // 0.5 s, fading after 0.25 s
    ASSERT_TRUE(f.shaker.shaking());
    float firstHalfPeak = 0.0f, lastTenthPeak = 0.0f;
    bool moved = false;
    // Half a second is 30 frames, so these 29 steps end just before the shake does.
    for (int frame = 0; frame < 29; ++frame) {
        const Engine::Vec2 d = f.offset();
        EXPECT_FLOAT_EQ(d.y, 0.0f) << frame;
        EXPECT_LE(std::fabs(d.x), 0.1f + 1e-6f) << frame;
        EXPECT_FLOAT_EQ(f.object.transform().localRotation, 10.0f) << frame;
        moved = moved || d.x != 0.0f;
        if (frame < 15) firstHalfPeak = std::fmax(firstHalfPeak, std::fabs(d.x));
        // At frame 26, 4 of the 15 fading frames are left, so the limit is 0.1 * 4 / 15, about
        // 0.027. Later frames are allowed even less.
        if (frame >= 26) lastTenthPeak = std::fmax(lastTenthPeak, std::fabs(d.x));
        // A second shake while one runs must not take the displaced place as its rest.
        if (frame == 5) f.shaker.ShakeObjectOnlyHorizontal();
        f.world.Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(firstHalfPeak, 0.03f);
    EXPECT_LT(lastTenthPeak, 0.1f * 4.0f / 15.0f + 1e-6f);  // the fade is linear over its 15 frames
    // This makes 33 steps in all. Had the second call at frame 5 restarted the time, the shake
    // would run until step 35 and still be active here.
    for (int i = 0; i < 4; ++i) f.world.Step(1.0f / 60.0f);
    EXPECT_FALSE(f.shaker.shaking());
    EXPECT_EQ(f.object.transform().localPosition, (Engine::Vec2{2.0f, -3.0f}));
    EXPECT_FLOAT_EQ(f.object.transform().localRotation, 10.0f);
}

TEST(ObjectShaker, FullShakeTurnsWithinItsBoundAndRestores) {
    ShakerFixture f;
    f.shaker.ShakeObject(1.0f, 0.25f, true);
    bool turned = false;
    for (int frame = 0; frame < 30; ++frame) {
        const Engine::Vec2 d = f.offset();
        EXPECT_LE(d.Length(), 0.1f + 1e-6f) << frame;
        // The turn is measured from the rest rotation of 10, so the angle may lie between 6 and
        // 14.
        const float angle = f.object.transform().localRotation - 10.0f;
        EXPECT_LE(std::fabs(angle), 4.0f + 1e-4f) << frame;
        turned = turned || angle != 0.0f;
        f.world.Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(turned);
    EXPECT_FALSE(f.shaker.shaking());
    EXPECT_EQ(f.object.transform().localPosition, (Engine::Vec2{2.0f, -3.0f}));
    EXPECT_FLOAT_EQ(f.object.transform().localRotation, 10.0f);
}

TEST(ObjectShaker, RefusesAFadeThatStartsAtOrAfterTheEnd) {
    // One value equals the duration and one lies past it; both leave no time to fade, so the shake
    // must not start.
    for (float decreasePoint : {0.5f, 0.8f}) {
        ShakerFixture f;
        f.shaker.ShakeObject(0.5f, decreasePoint, true);
        EXPECT_FALSE(f.shaker.shaking()) << decreasePoint;
        f.world.Step(1.0f / 60.0f);
        EXPECT_EQ(f.offset(), (Engine::Vec2{0.0f, 0.0f})) << decreasePoint;
    }
}

TEST(ObjectShaker, ShakesAChildAndPutsItBackWhenCutShort) {
    ShakerFixture f;
    Engine::GameObject& child = f.world.CreateObject("Piece", &f.object);
    child.transform().localPosition = {1.0f, 1.0f};
    // The shaker sits on the parent but moves the child it is given, relative to the child's own
    // rest position.
    f.shaker.ShakeObject(child, 0.5f, 0.25f, true);
    for (int i = 0; i < 3; ++i) f.world.Step(1.0f / 60.0f);
    EXPECT_NE(child.transform().localPosition, (Engine::Vec2{1.0f, 1.0f}));
    EXPECT_EQ(f.offset(), (Engine::Vec2{0.0f, 0.0f}));  // only the child moves
    // Only 3 of the 30 frames have passed. Switching off the shaker's object must end the shake
    // and restore the child, not leave it displaced.
    f.object.SetActive(false);
    f.world.Step(1.0f / 60.0f);
    EXPECT_FALSE(f.shaker.shaking());
    EXPECT_EQ(child.transform().localPosition, (Engine::Vec2{1.0f, 1.0f}));
}
