/*
 * Exercises a pool that hands out instances of a template and takes them back by deactivating and
 * queueing them for reuse. The fixture builds two pools in one world: one whose instances return
 * themselves after a second, and one whose instances come back by hand, either through the pool or
 * through the PooledObject on the instance. The total counts what was made and the active count
 * what is handed out, so together they show whether a take reused an instance or made a new one.
 */
#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

using Veldane::Core::AutoKillPooled;
using Veldane::Core::ObjectPool;
using Veldane::Core::PooledObject;
using Veldane::Engine::GameObject;
using Veldane::Engine::World;

class CorePool : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterTemplate("Fx/Spark", [](World& w, GameObject* parent) -> GameObject& {
            GameObject& o = w.CreateObject("Spark", parent);
            o.AddComponent<AutoKillPooled>(1.0f);
            return o;
        });
        world.RegisterTemplate("Plain", [](World& w, GameObject* parent) -> GameObject& {
            return w.CreateObject("Plain", parent);
        });
        sparks = &world.CreateObject("Sparks").AddComponent<ObjectPool>("Fx/Spark", 0);
        plain = &world.CreateObject("Plains").AddComponent<ObjectPool>("Plain", 2);
    }
    // Owns both pool objects; the two pointers below only refer into it.
    World world;
    ObjectPool* sparks = nullptr;
    ObjectPool* plain = nullptr;
};

TEST_F(CorePool, InitializeMakesTheUpFrontInstancesInactiveAndMarked) {
    plain->Initialize();
    plain->Initialize();  // again: nothing more
    EXPECT_EQ(plain->totalCount(), 2);
    EXPECT_EQ(plain->activeCount(), 0);
    GameObject* a = plain->GetObject();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    ASSERT_NE(a->GetComponent<PooledObject>(), nullptr);
    EXPECT_EQ(a->GetComponent<PooledObject>()->pool, plain);
    EXPECT_EQ(a->transform().parent(), &plain->transform());
}

TEST_F(CorePool, ReturningTwiceQueuesOnceAndAnEmptyPoolGrowsIntoItself) {
    GameObject* a = plain->GetObject();
    GameObject* b = plain->GetObject();
    GameObject* c = plain->GetObject();  // nothing was made up front: all three are new
    EXPECT_EQ(plain->totalCount(), 3);
    // The two returns take different routes to the same queue, and the second must change nothing.
    // Were `a` queued twice, the next two takes would both hand it out, which the checks on `d`
    // rule out.
    a->GetComponent<PooledObject>()->ReturnObject();
    plain->ReturnObject(*a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(plain->activeCount(), 2);
    EXPECT_EQ(plain->totalCount(), 3);
    // The queued one comes back once, then the pool makes a new one.
    EXPECT_EQ(plain->GetObject(), a);
    GameObject* d = plain->GetObject();
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    d->GetComponent<PooledObject>()->ReturnObject();
    EXPECT_TRUE(plain->Owns(*d));
    // The peak stays after `d` has gone back: a, b, c and d were all out at once.
    EXPECT_EQ(plain->highWater(), 4);
}

TEST_F(CorePool, ResetReturnsOnlyWhatIsInUse) {
    GameObject* a = plain->GetObject();
    GameObject* b = plain->GetObject();
    // Leaves Reset one queued and one used instance. If it queued `a` again, the third take below
    // would reuse it and the total would stay at 2.
    plain->ReturnObject(*a);
    plain->Reset();
    EXPECT_EQ(plain->activeCount(), 0);
    EXPECT_EQ(plain->totalCount(), 2);
    EXPECT_FALSE(b->activeSelf());
    // Each is queued once: two takes give the two, the third is new.
    GameObject* x = plain->GetObject();
    GameObject* y = plain->GetObject();
    EXPECT_NE(x, y);
    EXPECT_TRUE((x == a && y == b) || (x == b && y == a));
    plain->GetObject();
    EXPECT_EQ(plain->totalCount(), 3);
}

TEST_F(CorePool, AnEffectGoesBackOneSecondAfterEachTake) {
    GameObject* spark = sparks->GetObject();
    // 59 steps are about 0.98 s, just short of the limit. The two after them reach about 1.02 s,
    // so rounding at exactly 60 steps cannot decide the result.
    for (int i = 0; i < 59; ++i) world.Step(1.0f / 60.0f);
    EXPECT_TRUE(spark->activeSelf());
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(sparks->activeCount(), 0);

    // Half a second idle in the pool. Together with the 59 steps below that makes about 1.48 s, so
    // a clock that kept running while queued would switch the effect off too early.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    GameObject* again = sparks->GetObject();
    EXPECT_EQ(again, spark);
    for (int i = 0; i < 59; ++i) world.Step(1.0f / 60.0f);
    EXPECT_TRUE(again->activeSelf()) << "its clock restarts with each take";
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(again->activeSelf());
}

}  // namespace
