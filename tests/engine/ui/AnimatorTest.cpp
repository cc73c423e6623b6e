/*
 * Checks the Animator by building small controllers in code and moving time by hand. A test adds
 * clips, states and transitions to an AnimatorController, gives it to an animator in the fixture's
 * world, advances it, and then looks at the object's properties, the current state and the events
 * recorded in `fired`. Most tests call Advance directly for exact control over the step; the last
 * two also go through World::Step to cover the frame loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace Veldane::Engine;

namespace {

// A sixtieth of a second, the step that Run uses to move an animator as ordinary frames would.
constexpr float kFrame = 1.0f / 60.0f;

// `fired` is shared by all listeners added through Count and keeps growing until a test clears it,
// so Times counts since the last clear.
class AnimatorTest : public ::testing::Test {
protected:
    // SetController enters the controller's entry state at once if it has one, so states and
    // transitions are added before the controller is passed in.
    Animator& MakeAnimator(std::shared_ptr<AnimatorController> controller) {
        GameObject& o = world.CreateObject("mascot");
        auto& a = o.AddComponent<Animator>();
        a.SetController(std::move(controller));
        return a;
    }
    void Run(Animator& a, float seconds) {
        // The small margin stops rounding in the summed time from adding a step: Run(a, 0.45f)
        // makes 27 steps and Run(a, 0.1f) makes 6.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) a.Advance(kFrame);
    }
    void Count(Animator& a, const std::string& event) {
        a.AddEventListener(event, [this, event] { fired.push_back(event); });
    }
    int Times(const std::string& event) const {
        int n = 0;
        for (const auto& f : fired) n += f == event;
        return n;
    }
    World world;
    std::vector<std::string> fired;
};

// The mascot's states: a short "Open" that runs into a looping "Idle", a "Cheers" on a trigger that
// returns to idle at its end, and a "Sad" mood held while the integer MoodState is 1.
std::shared_ptr<AnimatorController> Mascot() {
    // The order matters: Open is added first and is the state the animator starts in. State names
    // and clip names are separate, as "Open" plays "open", and a transition from "" can leave any
    // state.
    auto c = std::make_shared<AnimatorController>();
    c->AddClip("open", 0.5f).AddTrack(AnimatedProperty::Scale).Key(0, 0.0f).Key(0.5f, 1.0f);
    c->AddClip("idle", 1.0f, true)
        .AddTrack(AnimatedProperty::Rotation)
        .Key(0, -5.0f)
        .Key(0.5f, 5.0f)
        .Key(1, -5.0f);
    c->AddClip("cheers", 0.4f).AddEvent(0.2f, "Jump");
    c->AddClip("sad", 1.0f, true);
    c->AddState("Open", "open");
    c->AddState("Idle", "idle");
    c->AddState("Cheers", "cheers");
    c->AddState("Sad", "sad");
    c->AddTransition("Open", "Idle").AtExitTime();
    c->AddTransition("", "Cheers").OnTrigger("Cheers");
    c->AddTransition("Cheers", "Idle").AtExitTime();
    c->AddTransition("Idle", "Sad").When("MoodState", ConditionMode::Equals, 1);
    c->AddTransition("Sad", "Idle").When("MoodState", ConditionMode::Equals, 0);
    return c;
}

}  // namespace

TEST_F(AnimatorTest, TracksInterpolateLinearlyOnTheObjectAndItsChildren) {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip& clip = c->AddClip("pop", 1.0f);
    // Each track starts and ends at different times or values so that the checks can tell them
    // apart. A path such as "Body/Icon" follows child names down from the animator's object, and a
    // track without a path acts on that object itself. Alpha reaches the Image colour on Icon but
    // the CanvasGroup on Group.
    clip.AddTrack(AnimatedProperty::Position).Key(0, Vec2{0, 0}).Key(1, Vec2{10, 20});
    clip.AddTrack(AnimatedProperty::Scale).Key(0.5f, 1.0f).Key(1, 2.0f);
    clip.AddTrack(AnimatedProperty::Alpha, "Body/Icon").Key(0, 0.0f).Key(1, 1.0f);
    clip.AddTrack(AnimatedProperty::Sprite, "Body/Icon").SpriteKey(0, "star_off").SpriteKey(0.5f, "star_on");
    clip.AddTrack(AnimatedProperty::Alpha, "Group").Key(0, 1.0f).Key(1, 0.0f);
    clip.AddTrack(AnimatedProperty::Sprite, "Missing").SpriteKey(0, "x");  // no such child: skipped
    c->AddState("Pop", "pop");

    // The children and their components are in place before SetController, since that call already
    // applies the first frame to them.
    GameObject& star = world.CreateObject("star");
    GameObject& body = world.CreateObject("Body", &star);
    GameObject& icon = world.CreateObject("Icon", &body);
    auto& image = icon.AddComponent<Image>();
    auto& group = world.CreateObject("Group", &star).AddComponent<CanvasGroup>();
    auto& animator = star.AddComponent<Animator>();
    animator.SetController(c);
    EXPECT_EQ(image.sprite, "star_off");  // entering a state shows its first frame at once

    animator.Advance(0.25f);
    EXPECT_FLOAT_EQ(star.transform().localPosition.x, 2.5f);
    EXPECT_FLOAT_EQ(star.transform().localPosition.y, 5.0f);
    EXPECT_FLOAT_EQ(star.transform().localScale.x, 1.0f);  // held before its first key
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 0.75f);
    // Now at 0.75, halfway between the scale keys at 0.5 and 1, so the scale is 1.5. Sprite keys
    // do not blend: the name switches at its key and holds.
    animator.Advance(0.5f);
    EXPECT_FLOAT_EQ(star.transform().localScale.y, 1.5f);
    EXPECT_EQ(image.sprite, "star_on");
    animator.Advance(5.0f);  // does not loop: holds its last frame
    EXPECT_FLOAT_EQ(star.transform().localPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    EXPECT_FALSE(animator.isPlaying());
}

TEST_F(AnimatorTest, EventsFireOncePerPassThroughTheirTime) {
    auto c = std::make_shared<AnimatorController>();
    // No states are added here: Play also accepts the name of a clip. Events on the first and last
    // instant of a loop are the hard case, as the end of one pass is the start of the next.
    c->AddClip("spin", 1.0f, true).AddEvent(0.0f, "Start").AddEvent(0.5f, "Half").AddEvent(1.0f, "End");
    c->AddClip("blast", 0.6f).AddEvent(0.3f, "Hit").AddEvent(0.6f, "Done");
    Animator& a = MakeAnimator(c);
    Count(a, "Start");
    Count(a, "Half");
    Count(a, "End");
    Count(a, "Hit");
    Count(a, "Done");

    ASSERT_TRUE(a.Play("spin"));
    // A quarter is exact in binary, so the time ends on 3.0 with no rounding. Start fires at 0, 1
    // and 2 and End at 1, 2 and 3; the Start that would open a fourth pass is not due yet.
    for (int i = 0; i < 12; ++i) a.Advance(0.25f);  // exactly three passes
    EXPECT_EQ(Times("Start"), 3);
    EXPECT_EQ(Times("Half"), 3);
    EXPECT_EQ(Times("End"), 3);
    EXPECT_NEAR(a.normalizedTime(), 3.0f, 1e-3f);

    fired.clear();
    a.Play("spin");
    // Crosses 0, 1 and 2 for Start, 0.5, 1.5 and 2.5 for Half, but only 1 and 2 for End, as the
    // third pass stops at 2.75. A long step must fire the same events as many short ones.
    a.Advance(2.75f);  // one long step through three passes of the clip
    EXPECT_EQ(Times("Start"), 3);
    EXPECT_EQ(Times("Half"), 3);
    EXPECT_EQ(Times("End"), 2);

    fired.clear();
    a.Play("blast");
    Run(a, 2.0f);
    EXPECT_EQ(Times("Hit"), 1);
    EXPECT_EQ(Times("Done"), 1);  // an event on the last frame of a clip that stops there
    EXPECT_EQ(Times("Start"), 0);
}

TEST_F(AnimatorTest, ClipEndsAndTriggersMoveBetweenStates) {
    Animator& a = MakeAnimator(Mascot());
    EXPECT_TRUE(a.IsInState("Open"));
    Run(a, 0.45f);
    EXPECT_TRUE(a.IsInState("Open"));
    // The two runs add up to 0.55 seconds, just past the half second of the opening clip; the
    // check before this one was still short of it.
    Run(a, 0.1f);
    EXPECT_TRUE(a.IsInState("Idle"));  // left at the end of its clip
    EXPECT_FLOAT_EQ(a.transform().localScale.x, 1.0f);

    Count(a, "Jump");
    a.SetTrigger("Cheers");
    a.Advance(kFrame);
    EXPECT_TRUE(a.IsInState("Cheers"));
    EXPECT_FALSE(a.GetBool("Cheers"));  // used up by the transition
    Run(a, 0.5f);
    EXPECT_EQ(Times("Jump"), 1);
    EXPECT_EQ(a.currentStateName(), "Idle");

    a.SetInteger("MoodState", 1);
    a.Advance(kFrame);
    EXPECT_TRUE(a.IsInState("Sad"));
    Run(a, 3.0f);  // a looping state with no exit time stays
    EXPECT_TRUE(a.IsInState("Sad"));
    a.SetTrigger("Cheers");  // from any state
    a.Advance(kFrame);
    EXPECT_TRUE(a.IsInState("Cheers"));
    // Cheers lasts 0.4 seconds, so this run goes past its end. The integer is still 1, unlike a
    // trigger, which is cleared when used, so Idle hands over to Sad straight away.
    Run(a, 0.5f);
    EXPECT_TRUE(a.IsInState("Sad"));  // back through Idle into the mood that still holds
}

TEST_F(AnimatorTest, TriggerWithNoTransitionWaitsUntilOneTakesIt) {
    auto c = Mascot();
    c->AddState("Clear", "cheers");
    c->AddTransition("Idle", "Clear").OnTrigger("Clear");
    c->AddTransition("Clear", "Idle").AtExitTime();
    Animator& a = MakeAnimator(c);
    a.SetTrigger("Clear");  // still opening: only Idle listens for it
    a.Advance(kFrame);
    EXPECT_TRUE(a.IsInState("Open"));
    // Opening ends at 0.5 seconds, Idle then takes the waiting trigger, and the 0.4 second clip is
    // still playing when this run stops at about 0.62.
    Run(a, 0.6f);
    EXPECT_TRUE(a.IsInState("Clear"));
    a.SetTrigger("Clear");
    a.ResetTrigger("Clear");  // withdrawn before anything took it
    Run(a, 0.5f);
    EXPECT_TRUE(a.IsInState("Idle"));
    // The extra run shows that Idle is where it stays: a trigger left over would have led back
    // into Clear.
    Run(a, 0.5f);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, ListenersMayChangeStateOrRemoveThemselves) {
    auto c = std::make_shared<AnimatorController>();
    c->AddClip("hook", 1.0f).AddEvent(0.5f, "Action").AddEvent(0.6f, "After");
    c->AddClip("hide", 0.2f);
    Animator& a = MakeAnimator(c);
    int actions = 0, after = 0;
    // The listener removes itself and changes the state while its own event is being delivered, so
    // the animator must cope with both its listener list and its current clip changing in the
    // middle of a step.
    a.AddEventListener("Action", [&] {
        ++actions;
        a.RemoveEventListeners("Action");
        a.Play("hide");
    });
    a.AddEventListener("After", [&] { ++after; });
    a.Play("hook");
    a.Advance(0.8f);  // passes both events in one step, but the first moved the animator away
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(a.currentStateName(), "hide");
    // With the first listener gone nothing interrupts the clip, so the same step now reaches After
    // at 0.6.
    a.Play("hook");
    a.Advance(0.8f);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(a.Play("nothing"));
}

TEST_F(AnimatorTest, ReenablingRestartsTheEntryStateWithClearedParameters) {
    Animator& a = MakeAnimator(Mascot());
    Run(a, 0.6f);
    a.SetInteger("MoodState", 1);
    // One real frame lets the animator see the integer and leave Idle for Sad, so the restart
    // below begins from a state other than the entry one.
    world.Step();
    EXPECT_TRUE(a.IsInState("Sad"));
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.IsInState("Open"));
    EXPECT_EQ(a.GetInteger("MoodState"), 0);
}

TEST_F(AnimatorTest, FramesDriveItOnScaledTimeAfterTweens) {
    auto c = std::make_shared<AnimatorController>();
    c->AddClip("walk", 1.0f, true)
        .AddTrack(AnimatedProperty::Position)
        .Key(0, Vec2{0, 0})
        .Key(1, Vec2{60, 0});
    Animator& a = MakeAnimator(c);
    a.Play("walk");
    // The clip moves 60 units a second, so a frame of a sixtieth is one unit and 15 frames give
    // 15. Half time scale makes the next 10 frames worth 5 units, and double speed at full scale
    // makes the last 5 worth 10, which gives 20 and then 30.
    for (int i = 0; i < 15; ++i) world.Step();
    EXPECT_NEAR(a.transform().localPosition.x, 15.0f, 1e-3f);
    world.time().timeScale = 0.5f;
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_NEAR(a.transform().localPosition.x, 20.0f, 1e-3f);
    a.speed = 2.0f;
    world.time().timeScale = 1.0f;
    for (int i = 0; i < 5; ++i) world.Step();
    EXPECT_NEAR(a.transform().localPosition.x, 30.0f, 1e-3f);
}
