/*
 * Drives World through whole frames and checks when its effects show: lifecycle callbacks,
 * deferred destruction and activation, scene changes, pooled instances and nested transforms. The
 * callback tests use components that append to one log reached through a global pointer, then
 * compare that log with the expected sequence. Timing is the common thread. A Destroy called
 * between frames takes effect at once, one called during Update waits for the end of that phase,
 * and one called from Awake waits for a later flush.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ObjectPool.h"
#include "engine/World.h"

using namespace Veldane::Engine;

namespace {

// Points at the log of the LogScope now alive and is null otherwise. The components write through
// it without a check, so a scope must exist before any of them runs a callback.
std::vector<std::string>* gLog = nullptr;

// Records each callback as "name.Callback", so a single list shows the order both within one
// component and between several.
struct Life : Component {
    std::string name;
    explicit Life(std::string n) : name(std::move(n)) {}
    void Note(const char* what) { gLog->push_back(name + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Destroys another object, or deactivates it, from inside its own Update.
struct Saboteur : Component {
    GameObject* target = nullptr;
    bool destroy = true;
    void Update() override {
        if (!target) return;
        if (destroy)
            world().Destroy(*target);
        else
            target->SetActive(false);
        // Read straight after the request, this shows how the two differ: SetActive(false) changes
        // the flag at once, while Destroy leaves it at 1 even though the object is already
        // condemned.
        gLog->push_back(std::string("target.activeSelf=") + (target->activeSelf() ? "1" : "0"));
        // Cleared so that the request is made in one frame only; later updates return early.
        target = nullptr;
    }
};

// Declare it before the World. Locals are destroyed in reverse order, so the log then outlives any
// callback that runs while the World is torn down.
struct LogScope {
    std::vector<std::string> log;
    LogScope() { gLog = &log; }
    ~LogScope() { gLog = nullptr; }
};

}  // namespace

// Two steps show that Awake, OnEnable and Start happen once while Update and LateUpdate repeat.
// The Destroy comes between frames, so OnDisable and OnDestroy are in the log without another
// Step.
TEST(World, LifecycleOrderOverFramesAndDestroy) {
    LogScope s;
    World world;
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Life>("a");
    world.Step();
    world.Step();
    world.Destroy(o);
    EXPECT_EQ(s.log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(World, DestroyAndDeactivateDuringUpdateTakeEffectAtTheEndOfThePhase) {
    for (bool destroy : {true, false}) {
        LogScope s;
        World world;
        GameObject& killer = world.CreateObject("killer");
        auto& sab = killer.AddComponent<Saboteur>();
        GameObject& victim = world.CreateObject("victim");
        GameObject& child = world.CreateObject("child", &victim);
        victim.AddComponent<Life>("v");
        child.AddComponent<Life>("c");
        // This step gets Awake, OnEnable and Start out of the way, so that after the clear the log
        // holds nothing but the effects of the sabotage.
        world.Step();
        s.log.clear();
        sab.target = &victim;
        sab.destroy = destroy;
        world.Step();
        // The victim updates no more in this phase (it comes after the saboteur), and the
        // callbacks arrive together once the Update phase is over, children first on destroy.
        const std::vector<std::string> expected =
            destroy ? std::vector<std::string>{"target.activeSelf=1", "c.OnDisable", "c.OnDestroy", "v.OnDisable",
                                               "v.OnDestroy"}
                    : std::vector<std::string>{"target.activeSelf=0", "v.OnDisable", "c.OnDisable"};
        EXPECT_EQ(s.log, expected) << (destroy ? "destroy" : "deactivate");
        // Destroying the victim takes its child along, leaving the killer alone out of three
        // objects. Deactivating frees nothing.
        EXPECT_EQ(world.objectCount(), destroy ? 1u : 3u);
    }
}

// SetActive(false) followed by SetActive(true) in the same Update leaves the flag where it began,
// and since callbacks wait for the end of the phase, the victim must see no OnDisable.
TEST(World, ActivationTogglesWithinOnePhaseCancelOut) {
    struct Toggler : Component {
        GameObject* target = nullptr;
        void Update() override {
            target->SetActive(false);
            target->SetActive(true);
        }
    };
    LogScope s;
    World world;
    GameObject& victim = world.CreateObject("victim");
    victim.AddComponent<Life>("v");
    world.Step();
    world.CreateObject("t").AddComponent<Toggler>().target = &victim;
    s.log.clear();
    world.Step();  // the toggler starts
    world.Step();
    for (const auto& line : s.log) EXPECT_EQ(line.find("OnDisable"), std::string::npos) << line;
}

// Wakes or silences other objects from its own Update: the frame walk must treat them as a walk
// over every component would, by their place in creation order.
struct Switcher : Component {
    std::string name;
    // Each list is emptied after use, so a test fills it for exactly one frame.
    std::vector<GameObject*> wake, silence;
    std::vector<Component*> enable;
    explicit Switcher(std::string n) : name(std::move(n)) {}
    void Update() override {
        gLog->push_back(name + ".Update");
        for (GameObject* o : wake) o->SetActive(true);
        for (GameObject* o : silence) o->SetActive(false);
        for (Component* c : enable) c->SetEnabled(true);
        wake.clear();
        silence.clear();
        enable.clear();
    }
};

// Creation order is early, middle, late, disabled, then the 200 pooled objects. The expected logs
// below follow from that order.
TEST(World, TheFrameWalkFollowsActivationInCreationOrderAndListsOnlyActiveUpdaters) {
    LogScope s;
    World world;
    GameObject& early = world.CreateObject("early");
    auto& e = early.AddComponent<Switcher>("early");
    GameObject& middle = world.CreateObject("middle");
    auto& m = middle.AddComponent<Switcher>("middle");
    GameObject& late = world.CreateObject("late");
    late.AddComponent<Switcher>("late");
    GameObject& disabledHolder = world.CreateObject("disabled");
    auto& d = disabledHolder.AddComponent<Switcher>("disabled");
    // A pool's worth of idle objects with an update hook: started once, then put away.
    std::vector<GameObject*> pooled;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.CreateObject("pooled");
        o.AddComponent<Life>("p");
        pooled.push_back(&o);
    }
    world.Step();
    // The objects were stepped once while active, so their Start is already behind them and does
    // not reappear when one is woken later.
    for (GameObject* o : pooled) o->SetActive(false);
    d.SetEnabled(false);
    early.SetActive(false);
    late.SetActive(false);
    world.Step();
    EXPECT_EQ(world.updatingCount(), 1u) << "only the middle switcher is active";

    // The middle one wakes an earlier object (already passed this walk) and a later one (still to
    // come), re-enables a component and silences itself.
    s.log.clear();
    // The walk has already passed early, so it waits for the next frame, while late, the disabled
    // component and pooled[7] are still ahead and update in this one. OnEnable for the pooled
    // object is held back to the end of the phase, which is why it is logged after its Update and
    // before its LateUpdate.
    m.wake = {&early, &late, pooled[7]};
    m.enable = {&d};
    world.Step();
    EXPECT_EQ(s.log, (std::vector<std::string>{"middle.Update", "late.Update", "disabled.Update", "p.Update",
                                               "p.OnEnable", "p.LateUpdate"}));
    s.log.clear();
    // Both targets come after early in the walk, so neither updates in this frame. The pooled one
    // leaves just its OnDisable in the log.
    e.silence = {&middle, pooled[7]};
    world.Step();
    EXPECT_EQ(s.log, (std::vector<std::string>{"early.Update", "late.Update", "disabled.Update", "p.OnDisable"}));
    // Counted here are early, late and the re-enabled component.
    EXPECT_EQ(world.updatingCount(), 3u);
    world.Destroy(late);
    world.Step();
    EXPECT_EQ(world.updatingCount(), 2u);
}

// Loading B removes what A built but keeps the marked object. Only the parent is marked, and its
// child survives with it.
TEST(World, SceneLoadKeepsSurvivorsAndDropsTheRest) {
    World world;
    std::vector<std::string> built;
    world.RegisterScene("A", [&](World& w) { w.CreateObject("fromA"); built.push_back("A"); });
    world.RegisterScene("B", [&](World& w) { w.CreateObject("fromB"); built.push_back("B"); });
    ASSERT_TRUE(world.LoadScene("A"));
    GameObject& keeper = world.CreateObject("keeper");
    GameObject& keeperChild = world.CreateObject("keeperChild", &keeper);
    world.DontDestroyOnLoad(keeper);
    world.LoadScene("B");  // outside a frame: at once
    EXPECT_EQ(world.Find("fromA"), nullptr);
    EXPECT_NE(world.Find("fromB"), nullptr);
    EXPECT_EQ(world.Find("keeper"), &keeper);
    EXPECT_EQ(world.Find("keeperChild"), &keeperChild);
    EXPECT_EQ(world.activeSceneName(), "B");
    // An unknown name is refused, and the list of builds checked next shows that no builder ran
    // for it.
    EXPECT_FALSE(world.LoadScene("Missing"));
    EXPECT_EQ(built, (std::vector<std::string>{"A", "B"}));
}

TEST(World, TemplatesInstantiateByPathAndPoolsReuseInstances) {
    World world;
    int builds = 0;
    world.RegisterTemplate("Tiles/Jewel", [&](World& w, GameObject* parent) -> GameObject& {
        ++builds;
        return w.CreateObject("jewel", parent);
    });
    EXPECT_EQ(world.Instantiate("Tiles/Nothing"), nullptr);
    GameObject& root = world.CreateObject("pool");
    // The pool fills itself with two instances up front, so the third GetObject has to build one
    // more, giving three builds.
    ObjectPool pool(world, "Tiles/Jewel", root, 2);
    EXPECT_EQ(pool.freeCount(), 2);
    GameObject* a = pool.GetObject();
    GameObject* b = pool.GetObject();
    GameObject* c = pool.GetObject();  // grows
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(builds, 3);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(pool.ReturnObject(*b));
    EXPECT_FALSE(pool.ReturnObject(*b));  // twice: refused, so it is never handed out twice
    EXPECT_FALSE(b->activeSelf());
    // With b the only free instance, the pool must hand it out again instead of growing.
    EXPECT_EQ(pool.GetObject(), b);
    // The high-water mark is the largest number out at the same time, three here, and returning b
    // did not lower it.
    EXPECT_EQ(pool.highWater(), 3);
    pool.ReturnAll();
    EXPECT_EQ(pool.activeCount(), 0);
    EXPECT_EQ(pool.freeCount(), 3);
}

TEST(Transform, WorldPositionThroughScaledRotatedParents) {
    World world;
    GameObject& parent = world.CreateObject("p");
    GameObject& child = world.CreateObject("c", &parent);
    parent.transform().localPosition = {10, 0};
    parent.transform().localScale = {2, 2};
    parent.transform().localRotation = 90;
    child.transform().localPosition = {1, 0};
    // Scale applies first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by (10, 0) to (10, 2).
    const Vec2 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // Setting a world position runs the same chain backwards: (4, 4) less (10, 0) is (-6, 4),
    // turned back it is (4, 6), and halved it gives the local position (2, 3).
    child.transform().SetPosition({4, 4});
    EXPECT_NEAR(child.transform().position().x, 4, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 4, 1e-4);
    // Passing true keeps the placement in the world, so the child takes over the scale of 2 that
    // it used to inherit.
    child.transform().SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().localPosition.x, 4, 1e-4);
    EXPECT_NEAR(child.transform().localScale.x, 2, 1e-4);
}

TEST(World, AComponentThatRemovesItsObjectFromAwakeIsNotFreedUnderAddComponent) {
    struct Duplicate : Component {
        void Awake() override { world().Destroy(gameObject()); }
        // A known value to read back through the reference after Awake has asked for destruction.
        int value = 7;
    };
    for (bool inScene : {false, true}) {
        World world;
        Duplicate* added = nullptr;
        // In the scene case the object is gone by the time LoadScene returns, so the pointer must
        // not be read there.
        world.RegisterScene("S", [&](World& w) { added = &w.CreateObject("dup").AddComponent<Duplicate>(); });
        if (inScene) {
            world.LoadScene("S");  // flushed once the scene is built
        } else {
            added = &world.CreateObject("dup").AddComponent<Duplicate>();
            EXPECT_EQ(added->value, 7);  // still alive: the destroy waits for the next flush
            EXPECT_TRUE(added->gameObject().isDestroyed());
            world.Step();
        }
        EXPECT_EQ(world.Find("dup"), nullptr);
        EXPECT_EQ(world.objectCount(), 0u) << inScene;
    }
}

// A second copy of a single-instance service removes itself from its Awake.
struct OnlyOne : Component {
    static inline OnlyOne* instance = nullptr;
    void Awake() override {
        if (instance) {
            world().Destroy(gameObject());
            return;
        }
        instance = this;
    }
    void OnDestroy() override {
        // The check keeps a departing copy from clearing the pointer to the instance that stays.
        if (instance == this) instance = nullptr;
    }
};

TEST(World, AnObjectThatDestroysItselfInAwakeOutsideAFrameIsGoneSafely) {
    World world;
    world.CreateObject("first").AddComponent<OnlyOne>();
    world.RegisterScene("Next", [](World& w) { w.CreateObject("copy").AddComponent<OnlyOne>(); });
    world.CreateObject("copy").AddComponent<OnlyOne>();
    // Find no longer returns the copy, although no Step has run since it asked to be destroyed.
    EXPECT_EQ(world.Find("copy"), nullptr);
    // The first instance has to survive the load, so that the copy built by the scene meets it and
    // removes itself.
    world.DontDestroyOnLoad(*world.Find("first"));
    world.LoadScene("Next");
    world.Step();
    EXPECT_EQ(world.Find("copy"), nullptr);
    ASSERT_NE(OnlyOne::instance, nullptr);
    EXPECT_EQ(&OnlyOne::instance->gameObject(), world.Find("first"));
    // Besides checking OnDestroy, this leaves the static pointer null for whatever runs next in
    // the process.
    world.Destroy(*world.Find("first"));
    EXPECT_EQ(OnlyOne::instance, nullptr);
}
