#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace Veldane::Engine;

namespace {

// A service that keeps one instance: a second copy removes its object as it wakes.
struct Single : Component {
    static inline Single* instance = nullptr;
    static inline int destroyed = 0;
    bool duplicate = false;
    void Awake() override {
        if (instance && instance != this) {
            duplicate = true;
            world().Destroy(gameObject());
            return;
        }
        instance = this;
    }
    void OnDestroy() override {
        ++destroyed;
        if (!duplicate && instance == this) instance = nullptr;
    }
};

// Removes only itself as it wakes.
struct SelfRemoving : Component {
    void Awake() override { world().Destroy(*this); }
};

struct Counter : Component {
    static inline int awakened = 0;
    int updates = 0;
    void Awake() override { ++awakened; }
    void Update() override { ++updates; }
};

}  // namespace

TEST(WakingDestroy, ASecondCopyRemovingItselfAsItIsAddedLeavesTheCallerAValidObject) {
    Single::destroyed = 0;
    {
        World world;
        GameObject& first = world.CreateObject("first");
        first.AddComponent<Single>();
        GameObject& second = world.CreateObject("second");
        // The copy wakes inside AddComponent and destroys its object; both stay readable here,
        // and the destroy itself follows at the next flush.
        Single& copy = second.AddComponent<Single>();
        EXPECT_TRUE(copy.duplicate);
        EXPECT_TRUE(second.isDestroyed());
        EXPECT_EQ(Single::destroyed, 0);
        Counter::awakened = 0;
        second.AddComponent<Counter>();  // what a template goes on to add
        world.Step();
        EXPECT_EQ(Single::destroyed, 1);
        EXPECT_EQ(Counter::awakened, 0) << "nothing on a destroyed object wakes";
        EXPECT_EQ(world.objectCount(), 1u) << "freed at the next cleanup";
        EXPECT_EQ(Single::instance, first.GetComponent<Single>());
    }
    EXPECT_EQ(Single::instance, nullptr);
}

TEST(WakingDestroy, ACopyWakingThroughSetActiveAmongSiblingsIsRemovedSafely) {
    Single::destroyed = 0;
    World world;
    world.CreateObject("first").AddComponent<Single>();
    GameObject& root = world.CreateObject("root");
    root.SetActive(false);
    GameObject& a = world.CreateObject("a", &root);
    a.AddComponent<Counter>();
    world.CreateObject("copy", &root).AddComponent<Single>();
    GameObject& c = world.CreateObject("c", &root);
    c.AddComponent<Counter>();
    root.SetActive(true);  // wakes a, the copy (which goes) and c, walking the children as they change
    world.Step();
    EXPECT_EQ(Single::destroyed, 1);
    EXPECT_EQ(root.transform().childCount(), 2);
    EXPECT_EQ(a.GetComponent<Counter>()->updates, 1);
    EXPECT_EQ(c.GetComponent<Counter>()->updates, 1);
}

TEST(WakingDestroy, AComponentRemovingItselfAsItWakesLeavesItsObject) {
    World world;
    GameObject& o = world.CreateObject("o");
    o.AddComponent<SelfRemoving>();
    Counter& kept = o.AddComponent<Counter>();
    world.Step();
    EXPECT_EQ(o.GetComponents().size(), 1u);
    EXPECT_EQ(kept.updates, 1);
}
