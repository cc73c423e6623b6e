/*
 * Drives popups through a real scene: it opens them from templates, sends back presses and taps,
 * closes or destroys them, and then reads the scene's lists, counters and overlays. A back request
 * goes to the newest popup, whose Close takes it off the open list at once, while its object and
 * key last a little longer. Ordinary popups share one overlay and over-popups another, and both
 * fade with a delay, so many checks first run the world for a while. A popup must also have
 * started and finished its open steps before it accepts the back key, hence the steps between
 * opening and pressing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseScene.h"
#include "core/Popup.h"
#include "core/SceneAudio.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "presentation/TweenScaler.h"

using namespace Veldane;
using Core::BaseScene;
using Core::Popup;

namespace {

// A scene that only counts the back presses it hears with no popup open.
class TestScene : public BaseScene {
public:
    int backWithoutPopup = 0;

protected:
    void OnBackWithoutPopup() override { ++backWithoutPopup; }
};

// Ignores the back key, as the daily gift does.
class StubbornPopup : public Popup {
public:
    // The empty body swallows the request: it reaches neither an older popup nor the scene.
    void OnPushedBack() override {}
};

// Popups with no look of their own: the framework's behaviour is what is under test.
template <class T = Popup>
void RegisterPopup(Engine::World& world, const std::string& path, float openSeconds = 0.0f,
                   float closeSeconds = 0.0f) {
    world.RegisterTemplate(path,
                           [path, openSeconds, closeSeconds](
                               Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                               Engine::GameObject& root =
                                   Core::UiKit::MakeStretch(w, *parent, BaseScene::PopupKey(path));
                               // Inactive while it is assembled, so that the tweens and the
                               // destroy delay are in place before activation brings the popup to
                               // life.
                               root.SetActive(false);
                               T& popup = root.AddComponent<T>();
                               // Zero seconds means no handler at all rather than a very short
                               // one; such a popup accepts the back key as soon as it has started.
                               if (openSeconds > 0.0f) {
                                   auto& grow = root.AddComponent<Presentation::TweenScaler>();
                                   grow.startScale() = {0.5f, 0.5f};
                                   grow.tweenTime = openSeconds;
                                   popup.onOpenTweenHandlers.push_back(&grow);
                               }
                               if (closeSeconds > 0.0f) {
                                   auto& shrink = root.AddComponent<Presentation::TweenScaler>();
                                   shrink.target() = {0.0f, 0.0f};
                                   shrink.tweenTime = closeSeconds;
                                   popup.onCloseTweenHandlers.push_back(&shrink);
                               }
                               // A closed popup's object, and with it its key, lasts this long.
                               // Tests that reopen the same template have to wait longer than 0.3
                               // s.
                               popup.destroyDelay = 0.3f;
                               root.SetActive(true);
                               return root;
                           });
}

class PopupStack : public ::testing::Test {
protected:
    void SetUp() override {
        // Taps use fixed coordinates, so a screen size left by another test must not carry over.
        Engine::Screen::ResetSize();
        previousAudio = Core::SceneAudio::SetCurrent(&audio);
        BuildWorld();
    }
    // A fresh world with the test popups and a scene, nothing open.
    void BuildWorld() {
        // Destroys the old world before the new one is built; the assignment alone would have both
        // alive for a moment. `scene` and `canvas` refer into the old world until they are set
        // again below.
        world.reset();
        world = std::make_unique<Engine::World>();
        for (const char* path : {"Popups/A", "Popups/B", "Popups/N"}) RegisterPopup(*world, path);
        RegisterPopup(*world, "Popups/Slow", 1.0f);
        RegisterPopup(*world, "Popups/Shrinking", 0.0f, 0.2f);
        RegisterPopup<StubbornPopup>(*world, "Popups/Stubborn");
        world->RegisterTemplate("Popups/NotAPopup",
                                [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                                    return Core::UiKit::MakeStretch(w, *parent, "NotAPopup");
                                });
        canvas = BaseScene::BuildSceneCanvas(*world);
        Engine::GameObject& controller = world->CreateObject("TestScene");
        // Held inactive until Attach has given it the canvas, so the scene does not wake without
        // one.
        controller.SetActive(false);
        scene = &controller.AddComponent<TestScene>();
        scene->Attach(canvas);
        controller.SetActive(true);
        Step();
    }
    void TearDown() override {
        // The world goes first, so whatever its objects still do while being destroyed meets the
        // recorder and not the restored audio.
        world.reset();
        Core::SceneAudio::SetCurrent(previousAudio);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step();
    }
    // Counts 60 frames to the second and adds one, so that a product truncated downwards still
    // covers the whole time: 0.5 s gives 31 frames.
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }
    void PressBack() {
        // Queueing alone does nothing; the Step delivers the key, so callers can check the outcome
        // on return.
        world->input().Queue({Engine::InputEventType::Back, {}});
        Step();
    }
    void TapScreenCentre() {
        // Press and release go in separate frames, and whichever graphic is topmost at that point
        // receives them.
        world->input().Queue({Engine::InputEventType::PointerDown, {360, 640}});
        Step();
        world->input().Queue({Engine::InputEventType::PointerUp, {360, 640}});
        Step();
    }
    // Opens `path` with back kind `kind` (0, 1, 2 or -1) through the operation that gives it.
    Popup* Open(const std::string& path, int kind) {
        // 0 uses the ordinary overlay and 1 the over overlay; 2 and -1 show none, by two different
        // operations. The result is null when nothing was opened.
        switch (kind) {
            case 1:
                return scene->OpenOverPopup<Popup>(path);
            case 2:
                return scene->OpenPopupNoBack<Popup>(path);
            case -1:
                return scene->OpenPopup<Popup>(path, nullptr, false);
            default:
                return scene->OpenPopup<Popup>(path);
        }
    }
    std::vector<std::string> OpenKeys() const {
        std::vector<std::string> keys;
        // Entries can be null and are skipped. The keys come out oldest first and without the
        // folder: "Popups/A" is listed as "A".
        for (const auto& p : scene->currentPopups)
            if (p) keys.push_back(p->popupKey);
        return keys;
    }
    // Reads the active flag, not the alpha, so an overlay that is waiting to fade or still fading
    // counts as shown.
    bool OrdinaryOverlayShown() const { return scene->backPanel->activeSelf(); }
    bool OverOverlayShown() const { return scene->overBackPanel->activeSelf(); }

    Core::RecordingSceneAudio audio;
    Core::SceneAudio* previousAudio = nullptr;
    std::unique_ptr<Engine::World> world;
    Core::SceneCanvas canvas;
    TestScene* scene = nullptr;
};

}  // namespace

TEST_F(PopupStack, TheBackKeyGoesToTheNewestPopupOnly) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> open;  // template and back kind, oldest first
        std::vector<std::string> openAfter;             // still open once the back key has been handled
        int askedTheScene;                              // back presses the scene heard itself
        bool ordinaryOverlay;
        bool overOverlay;
    };
    // The overlay flags describe what is left once the fades are over. With A ordinary and B over
    // it, the press closes B and the over overlay goes, while A remains and keeps the ordinary
    // one.
    const Case cases[] = {
        {"nothing open: the scene hears it", {}, {}, 1, false, false},
        {"one popup closes", {{"Popups/A", 0}}, {}, 0, false, false},
        {"two ordinary popups: only the top one closes, the overlay stays",
         {{"Popups/A", 0}, {"Popups/B", 0}},
         {"A"},
         0,
         true,
         false},
        {"an over-popup closes, the ordinary one below stays",
         {{"Popups/A", 0}, {"Popups/B", 1}},
         {"A"},
         0,
         true,
         false},
        {"a popup without overlay on top closes", {{"Popups/A", 0}, {"Popups/N", 2}}, {"A"}, 0, true, false},
        {"an ordinary popup over one without overlay closes",
         {{"Popups/N", 2}, {"Popups/A", 0}},
         {"N"},
         0,
         false,
         false},
        {"a popup opened without overlay closes", {{"Popups/N", -1}}, {}, 0, false, false},
        {"a popup that refuses the key keeps everything open",
         {{"Popups/A", 0}, {"Popups/Stubborn", 0}},
         {"A", "Stubborn"},
         0,
         true,
         false},
        {"a popup still opening ignores the key", {{"Popups/Slow", 0}}, {"Slow"}, 0, true, false},
    };
    for (const Case& c : cases) {
        // A new world for each row also brings a new scene, whose count of back presses starts at
        // zero.
        BuildWorld();
        for (const auto& [path, kind] : c.open)
            ASSERT_NE(Open(path, kind), nullptr) << c.what << ": " << path;
        Step(2);  // the popups start (and those without open steps become back-closable)
        // For the slow popup this lands in about the third frame of a one-second open step. The
        // press is dropped, not remembered: the popup is still open a full second later.
        PressBack();
        RunSeconds(1.0f);  // overlays fade out, closed popups go
        EXPECT_EQ(OpenKeys(), c.openAfter) << c.what;
        EXPECT_EQ(scene->backWithoutPopup, c.askedTheScene) << c.what;
        EXPECT_EQ(OrdinaryOverlayShown(), c.ordinaryOverlay) << c.what;
        EXPECT_EQ(OverOverlayShown(), c.overOverlay) << c.what;
    }
}

TEST_F(PopupStack, RepeatedBackPressesUnwindTheStackOneByOne) {
    Open("Popups/A", 0);
    Open("Popups/B", 1);
    Open("Popups/N", 2);
    Step(2);
    const std::vector<std::vector<std::string>> after = {{"A", "B"}, {"A"}, {}};
    for (const auto& expected : after) {
        // No wait is needed between presses: a closed popup leaves the open list in the same
        // frame, well before its object is destroyed. The overlay kind plays no part in the order.
        PressBack();
        EXPECT_EQ(OpenKeys(), expected);
    }
    EXPECT_EQ(scene->backWithoutPopup, 0);
    PressBack();
    EXPECT_EQ(scene->backWithoutPopup, 1);
}

TEST_F(PopupStack, APopupWithOpenStepsTakesTheBackKeyOnceTheLongestHasRun) {
    Open("Popups/Slow", 0);
    Step(2);
    PressBack();
    RunSeconds(0.5f);
    EXPECT_EQ(OpenKeys(), std::vector<std::string>{"Slow"});
    // Brings the total to 71 frames since opening, past the 60 of the open step; the check above
    // was made at frame 34.
    RunSeconds(0.6f);  // the one-second open step is done
    PressBack();
    EXPECT_TRUE(OpenKeys().empty());
}

TEST_F(PopupStack, OpeningATemplateTwiceGivesOnePopupUntilTheFirstIsGone) {
    int opened = 0;
    auto count = [&opened](Popup&) { ++opened; };
    Popup* first = scene->OpenPopup<Popup>("Popups/A", count);
    // The refusal returns null without running the callback and takes no share of the overlay, so
    // both counts below stay at 1.
    EXPECT_EQ(scene->OpenPopup<Popup>("Popups/A", count), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(scene->popupBackCount, 1);

    first->Close();
    // Closed but not yet destroyed: its key still holds the template.
    EXPECT_EQ(scene->OpenPopup<Popup>("Popups/A", count), nullptr);
    // 31 frames outlast the 0.3 s destroy delay, after which the key is free again.
    RunSeconds(0.5f);
    EXPECT_NE(scene->OpenPopup<Popup>("Popups/A", count), nullptr);
    EXPECT_EQ(opened, 2);
}

TEST_F(PopupStack, MissingOrWrongTemplatesOpenNothingAndHoldNoKey) {
    // One path has no template, the other a template without a Popup. Neither may leave its key
    // behind, since a held key refuses every later open of that path.
    EXPECT_EQ(scene->OpenPopup<Popup>("Popups/Nowhere"), nullptr);
    EXPECT_EQ(scene->OpenPopup<Popup>("Popups/NotAPopup"), nullptr);
    EXPECT_TRUE(scene->popupedKeyList.empty());
    EXPECT_FALSE(OrdinaryOverlayShown());
    EXPECT_TRUE(scene->canPopup());
    // Asking for a popup kind the template does not hold opens it but hands nothing over.
    int calls = 0;
    // Null does not mean here that nothing opened: the popup exists, but it is not of the
    // requested type, so the callback is skipped.
    EXPECT_EQ(scene->OpenPopup<StubbornPopup>("Popups/A", [&calls](StubbornPopup&) { ++calls; }), nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(PopupStack, TheOverlayFadesInAndStaysWhileOrdinaryPopupsShareIt) {
    Popup* a = Open("Popups/A", 0);
    Popup* b = Open("Popups/B", 0);
    RunSeconds(0.3f);
    EXPECT_NEAR(scene->backPanelImg->color.a, scene->backAlphaConst, 1e-4f);
    EXPECT_EQ(scene->popupBackCount, 2);
    b->Close();
    // Far longer than a fade-out takes. The overlay keeps its full alpha because `a` still holds a
    // share of it.
    RunSeconds(1.0f);
    EXPECT_TRUE(OrdinaryOverlayShown());
    EXPECT_NEAR(scene->backPanelImg->color.a, scene->backAlphaConst, 1e-4f);
    a->Close();
    RunSeconds(0.2f);
    EXPECT_TRUE(OrdinaryOverlayShown()) << "the fade-out waits 0.2 s before it starts";
    // About 0.63 s after the close in total, enough for both the wait and the fade.
    RunSeconds(0.4f);
    EXPECT_FALSE(OrdinaryOverlayShown());
    EXPECT_EQ(scene->popupBackCount, 0);

    // The same template can open again because its first popup was destroyed during the waits
    // above. This time it uses the other overlay, which has an alpha of its own.
    Open("Popups/A", 1);
    RunSeconds(0.3f);
    EXPECT_TRUE(OverOverlayShown());
    EXPECT_NEAR(scene->overBackPanelImg->color.a, scene->overBackAlphaConst, 1e-4f);
}

TEST_F(PopupStack, ClosingAPopupGivesTheSceneItsInputBackEvenWithAnotherOpen) {
    EXPECT_TRUE(scene->sceneCanvasRayCaster->raycasterEnabled);
    Open("Popups/A", 0);
    Popup* b = Open("Popups/B", -1);
    EXPECT_FALSE(scene->sceneCanvasRayCaster->raycasterEnabled);
    // The raycaster is a plain switch, not a count of open popups: this close turns it on at once
    // although A is still open.
    b->Close();
    EXPECT_TRUE(scene->sceneCanvasRayCaster->raycasterEnabled);
    EXPECT_EQ(OpenKeys(), std::vector<std::string>{"A"});
}

TEST_F(PopupStack, AClickOnAnOverlayIsABackRequestToTheNewestPopupSharingIt) {
    Open("Popups/A", 0);
    Open("Popups/Stubborn", 0);
    Open("Popups/B", 1);
    Step(2);
    TapScreenCentre();  // lands on the over overlay, the topmost graphic
    EXPECT_EQ(OpenKeys(), (std::vector<std::string>{"A", "Stubborn"}));
    // Gives the over overlay time to fade out and deactivate; until then it would catch the next
    // tap in place of the ordinary one beneath it.
    RunSeconds(0.6f);
    // Stubborn is the newest popup on this overlay, so it alone is asked, and its refusal is not
    // passed on to A.
    TapScreenCentre();  // now the ordinary overlay: its newest popup refuses
    EXPECT_EQ(OpenKeys(), (std::vector<std::string>{"A", "Stubborn"}));
}

TEST_F(PopupStack, CloseListenersRunWhenTheFirstCloseStepEndsOrAtCloseWithoutOne) {
    Popup* shrinking = Open("Popups/Shrinking", 0);
    Popup* plain = Open("Popups/A", 0);
    int shrinkDone = 0, plainDone = 0;
    shrinking->AddOnCloseTweenListener([&shrinkDone] { ++shrinkDone; });
    plain->AddOnCloseTweenListener([&plainDone] { ++plainDone; });
    // Without a close step there is nothing to wait for, so the listener runs inside Close itself,
    // before any frame.
    plain->Close();
    EXPECT_EQ(plainDone, 1);
    shrinking->Close();
    EXPECT_EQ(shrinkDone, 0);
    // 19 frames cover the 0.2 s shrink, whose end is what calls the listener.
    RunSeconds(0.3f);
    EXPECT_EQ(shrinkDone, 1);
}

TEST_F(PopupStack, CloseRunsOnceAndPlaysItsSoundUnlessToldNotTo) {
    Popup* a = Open("Popups/A", 0);
    Popup* b = Open("Popups/B", 0);
    int closes = 0;
    a->onClose.AddListener([&closes] { ++closes; });
    // Drops whatever opening the two popups recorded, so the counts below concern closing alone.
    audio.log.clear();
    a->Close();
    // A second Close does nothing: neither the listener nor the sound runs again.
    a->Close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(audio.Count("sound:PopupMove"), 1);
    // Has to be set before Close. The count then stays at the 1 left by the other popup.
    b->isSkipCloseSound = true;
    b->Close();
    EXPECT_EQ(audio.Count("sound:PopupMove"), 1);
}

TEST_F(PopupStack, APopupDestroyedWithoutClosingReleasesItsOverlayAndKey) {
    Popup* a = Open("Popups/A", 0);
    // Goes around Close entirely, so the overlay share and the key have to be given back by the
    // destruction itself; otherwise the overlay would stay up with no popup to dismiss it.
    world->Destroy(a->gameObject());
    RunSeconds(0.6f);
    EXPECT_TRUE(scene->canPopup());
    EXPECT_TRUE(scene->popupedKeyList.empty());
    EXPECT_EQ(scene->popupBackCount, 0);
    EXPECT_FALSE(OrdinaryOverlayShown());
}
