/*
 * Checks the level HUD: the progress bar's arithmetic and stars, the goal elements and their
 * positions, the number labels and the banners. The percentage is tested on a bare ProgressBar;
 * the other tests share a fixture that builds the whole HUD in a World, calls its setters and
 * reads the outcome back from labels, images and sliders. Star sounds go to a recording audio
 * object whose log the fixture counts. Where layout, animation or a timeout matters, the test
 * steps the world before it looks. Goal elements point into the goal list a test passes in, so
 * that list has to stay alive while they are in use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseScene.h"
#include "core/SceneAudio.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/common/level/GameState.h"
#include "game/common/level/Goal.h"
#include "game/ui/GameUi.h"
#include "game/ui/GameUiBuilder.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/ProgressStar.h"

namespace {

using namespace Veldane;
using namespace Veldane::Game::Common;
using Game::UI::GameUi;
using Game::UI::ProgressBar;
using Game::UI::ProgressStar;

TEST(ProgressBar, TheProgressIsAWholePercentageOfTheMaximum) {
    struct Case {
        // Rows read maximum, score, expected percent.
        int maxScore, value, percent;
    };
    // Percentages round down: 3000 of 9600 is 31.25 and gives 31, and 9999 of 10000 stays at 99,
    // so the bar is not full a point early. In the last row 2000000000 times 100 is far beyond a
    // 32-bit int, so the product needs a wider type before the division. A maximum of 0 must not
    // be divided by.
    const Case cases[] = {
        {10000, 0, 0},
        {10000, 2500, 25},
        {10000, 9999, 99},
        {10000, 10000, 100},
        {10000, 15000, 150},  // past the maximum the bar is simply full
        {3, 1, 33},
        {9600, 3000, 31},
        {0, 0, 1},
        {0, 50000, 1},                  // no maximum: 1 %
        {2000000, 2000000000, 100000},  // large scores do not overflow
    };
    for (const Case& c : cases) {
        // Nothing but the maximum is set, so the calculation has to work without a slider or
        // stars.
        ProgressBar bar;
        bar.maxScore = c.maxScore;
        EXPECT_EQ(bar.GetProgressValue(c.value), c.percent) << c.value << " of " << c.maxScore;
    }
}

// The HUD as the game scene builds it, on the standard canvas with its world camera.
class Hud : public ::testing::Test {
protected:
    // The order matters: the screen size is shared state and is reset before anything is laid out,
    // the recorder is in place before the HUD can make a sound, and the canvas exists before the
    // HUD is built into its content.
    void SetUp() override {
        Engine::Screen::ResetSize();
        previousAudio = Core::SceneAudio::SetCurrent(&audio);
        canvas = Core::BaseScene::BuildSceneCanvas(world);
        ui = &Game::UI::GameUiBuilder::Build(world, *canvas.content, [] {});
        camera = world.Find("Main Camera")->GetComponent<Engine::Camera>();
        // GetGoalPosition turns screen points into world points through this camera, so it must be
        // set before positions are asked for.
        ui->worldCamera = camera;
        world.Step();
    }
    // The recorder is a member of the fixture; leaving it current would leave a dangling pointer
    // for the next test.
    void TearDown() override { Core::SceneAudio::SetCurrent(previousAudio); }

    // Counts over the whole test, as the log is not cleared between steps; a comparison yields 0
    // or 1, which is added up.
    int StarSounds() const {
        int n = 0;
        for (const auto& entry : audio.log) n += entry == "sound:StarProgressBar";
        return n;
    }
    std::vector<bool> StarsOn() const {
        const ProgressBar& bar = *ui->progressBar;
        return {bar.star1Image->isOn(), bar.star2Image->isOn(), bar.star3Image->isOn()};
    }
    // In the same anchored coordinates as the bar's own position, so a mark can be compared with
    // the bar's left edge plus a share of its width.
    float StarX(ProgressStar* star) const {
        return star->gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition().x;
    }

    Core::RecordingSceneAudio audio;
    Core::SceneAudio* previousAudio = nullptr;
    Engine::World world;
    Core::SceneCanvas canvas;
    GameUi* ui = nullptr;
    Engine::Camera* camera = nullptr;
};

// The arguments are the three star thresholds and then the maximum.
TEST_F(Hud, StarMarksLightOnceEachInOrderWithOneSoundPerStar) {
    ui->InitializeProgressBar(1000, 2000, 3000, 4000);
    EXPECT_EQ(StarsOn(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(StarSounds(), 0);

    // One point short of the first star; the next call shows that reaching the threshold exactly
    // is enough.
    ui->SetScore(999);
    EXPECT_EQ(StarsOn(), (std::vector<bool>{false, false, false}));
    ui->SetScore(1000);
    EXPECT_EQ(StarsOn(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(StarSounds(), 1);
    ui->SetScore(1500);  // the same star again: no second sound
    EXPECT_EQ(StarSounds(), 1);
    // One turn that passes two thresholds lights both, in order, each with its sound.
    ui->SetScore(3200);
    EXPECT_EQ(StarsOn(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(StarSounds(), 3);
    ui->SetScore(9000);
    EXPECT_EQ(StarSounds(), 3);

    // Each mark plays its pop on its own animator.
    world.Step();
    // No frame has run between the score changes, so the first star, lit two scores earlier than
    // the third, is still in its pop as well.
    for (ProgressStar* star : {ui->progressBar->star1Image, ui->progressBar->star3Image})
        EXPECT_EQ(star->animator->currentStateName(), "Pop");
    // Long enough for the pop to end and the animator to fall back to its resting state.
    for (int i = 0; i < 60; ++i) world.Step();
    EXPECT_EQ(ui->progressBar->star2Image->animator->currentStateName(), "Idle");

    // A bar filled for another level starts dim again and lights its stars anew.
    ui->InitializeProgressBar(100, 200, 300, 400);
    EXPECT_EQ(StarsOn(), (std::vector<bool>{false, false, false}));
    EXPECT_FLOAT_EQ(ui->progressBar->progressBarSlider->value(), 0.0f);
    ui->SetScore(150);
    // 150 passes just the first new threshold of 100, so one sound joins the three from before;
    // the reset itself made none.
    EXPECT_EQ(StarSounds(), 4);
}

TEST_F(Hud, TheBarFillsWithTheScoreAndTheMarksSitAtTheirThresholds) {
    ProgressBar& bar = *ui->progressBar;
    const float left = bar.progressBarRectTm->anchoredPosition().x;
    const float width = bar.progressBarRectTm->size().x;
    // On a bar of no width the marks would coincide at the left edge and the position checks below
    // would prove nothing.
    ASSERT_GT(width, 400.0f);

    ui->InitializeProgressBar(2500, 5000, 7500, 10000);
    // A mark's place is its threshold as a share of the maximum: 2500 of 10000 is a quarter of the
    // width.
    EXPECT_NEAR(StarX(bar.star1Image), left + width * 0.25f, 0.01f);
    EXPECT_NEAR(StarX(bar.star2Image), left + width * 0.50f, 0.01f);
    EXPECT_NEAR(StarX(bar.star3Image), left + width * 0.75f, 0.01f);
    ui->SetScore(4321);
    // The bar moves in whole percents: 4321 of 10000 is 43 percent, so the slider stands at 0.43
    // and not at 0.4321.
    EXPECT_FLOAT_EQ(bar.progressBarSlider->value(), 0.43f);
    EXPECT_FLOAT_EQ(bar.fillImage->fillAmount, 0.43f);
    ui->SetScore(15000);
    // 150 percent is held at a full bar, while the label keeps the real score.
    EXPECT_FLOAT_EQ(bar.progressBarSlider->value(), 1.0f);
    EXPECT_EQ(ui->scoreText->text, "15000");

    // Without a maximum the bar shows 1 % and every mark sits at 1 % of its width.
    ui->InitializeProgressBar(10, 20, 30, 0);
    ui->SetScore(25);
    EXPECT_FLOAT_EQ(bar.progressBarSlider->value(), 0.01f);
    for (ProgressStar* star : {bar.star1Image, bar.star2Image, bar.star3Image})
        EXPECT_NEAR(StarX(star), left + width * 0.01f, 0.01f);
}

// Builds goals in the order named. A name other than score, chain or bar falls through to the red
// jewel goal, so a misspelt one does not fail by itself.
std::vector<std::unique_ptr<Goal>> Goals(std::initializer_list<const char*> kinds) {
    std::vector<std::unique_ptr<Goal>> goals;
    // Copied into a std::string so that the comparisons below are of text and not of pointers.
    for (const std::string kind : kinds) {
        if (kind == "score") {
            auto g = std::make_unique<ReachScoreGoal>();
            g->score = 3000;
            goals.push_back(std::move(g));
        } else if (kind == "chain") {
            auto g = std::make_unique<CollectForwardElementGoal>();
            g->fwdElementType = ForwardElementType::Chain1;
            g->amount = 12;
            goals.push_back(std::move(g));
        } else if (kind == "bar") {
            auto g = std::make_unique<CollectGoldBarGoal>();
            g->amount = 2;
            goals.push_back(std::move(g));
        } else {
            auto g = std::make_unique<CollectCandyGoal>();
            g->jewelType = TileColor::Red;
            g->amount = 20;
            goals.push_back(std::move(g));
        }
    }
    return goals;
}

TEST_F(Hud, ScoreGoalsGetNoElementAndTheIndexCountsShownGoalsOnly) {
    const auto goals = Goals({"score", "chain"});
    ui->SetGoals(goals, true);
    world.Step();
    ASSERT_EQ(ui->shownGoalCount(), 1);
    // The chain goal is second in the list but first on the panel. The element holds the address
    // of the goal itself, not a copy.
    EXPECT_EQ(ui->GoalElement(0)->currentGoal, goals[1].get());
    EXPECT_EQ(ui->GoalElement(0)->amountText->text, "12");
    // Callers may ask past either end: the object is null and the position is empty, rather than a
    // fault.
    EXPECT_EQ(ui->GetGoalObject(1), nullptr);
    EXPECT_FALSE(ui->GetGoalPosition(1).has_value());
    EXPECT_FALSE(ui->GetGoalPosition(-1).has_value());
    EXPECT_FALSE(ui->goalSummaryText->gameObject().activeSelf());

    // A level of only a score goal names it in the panel instead.
    const auto scoreOnly = Goals({"score"});
    ui->SetGoals(scoreOnly, true);
    world.Step();
    EXPECT_EQ(ui->shownGoalCount(), 0);
    EXPECT_TRUE(ui->goalSummaryText->gameObject().activeSelf());
    EXPECT_EQ(ui->goalSummaryText->text, "Reach 3000 points");
    // The elements of the earlier level are gone from the panel.
    EXPECT_EQ(ui->goalGroup->transform().children().size(), 0u);
}

TEST_F(Hud, UpdateGoalsRedrawsEveryElementFromTheFinalCounts) {
    // The score goal gets no element, so bar and red are shown goals 1 and 2 although they stand
    // at 2 and 3 in the list.
    const auto goals = Goals({"chain", "score", "bar", "red"});
    ui->SetGoals(goals, true);
    GameState state;
    state.Reset();
    state.collectedFwdElements[ForwardElementType::Chain1] = 5;
    state.preGoldBarMissionCount = 2;  // taken but still flying: not shown yet
    state.collectedCandies[TileColor::Red] = 25;
    ui->UpdateGoals(state);
    // 12 chains wanted less 5 collected.
    EXPECT_EQ(ui->GoalElement(0)->amountText->text, "7");
    // Both bars are still owed; counting the ones in flight would have shown 0.
    EXPECT_EQ(ui->GoalElement(1)->amountText->text, "2");
    // 25 collected against a target of 20: going past the target counts as done.
    EXPECT_TRUE(ui->GoalElement(2)->isCompleted());
}

TEST_F(Hud, GoalPositionsAreWhereTheIconsAreDrawnInTheBoardsWorld) {
    // A camera away from the origin and zoomed, as a level's board sets it.
    camera->transform().localPosition = {3.5f, -2.0f};
    camera->orthographicSize = 7.25f;
    const auto goals = Goals({"chain", "bar", "red"});
    ui->SetGoals(goals, true);
    // The elements need a frame to be laid out before their rectangles are read.
    world.Step();
    ASSERT_EQ(ui->shownGoalCount(), 3);
    const Engine::RectF panel = ui->goalGroup->GetComponent<Engine::RectTransform>()->ScreenRect();
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        const auto at = ui->GetGoalPosition(i);
        ASSERT_TRUE(at.has_value()) << i;
        // Back through the camera, the world point is the centre of the element's icon.
        const Engine::Vec2 screen = camera->WorldToScreen(*at);
        const Engine::RectF icon =
            ui->GoalElement(i)->image->gameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_NEAR(screen.x, icon.x + icon.w * 0.5f, 0.5f) << i;
        EXPECT_NEAR(screen.y, icon.y + icon.h * 0.5f, 0.5f) << i;
        // Inside the goal panel at the top of the screen, in world units, not canvas units.
        EXPECT_GT(screen.x, panel.x);
        EXPECT_LT(screen.x, panel.x + panel.w);
        EXPECT_LT(screen.y, 300.0f);
        // The camera's own x and zoom bound the result; a value left in canvas units, which run to
        // hundreds, would fall outside.
        EXPECT_LT(std::abs(at->x - 3.5f), 7.25f);
        EXPECT_GT(at->y, -2.0f);
        xs.push_back(screen.x);
    }
    // Side by side, evenly spaced and centred on the panel.
    EXPECT_LT(xs[0], xs[1]);
    // Equal gaps with the middle icon on the panel's centre line mean the whole row is centred.
    EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 0.5f);
    EXPECT_NEAR(xs[1], panel.x + panel.w * 0.5f, 0.5f);
}

TEST_F(Hud, TheNumbersShowInTheirLabels) {
    ui->SetLimit(23);
    ui->SetLevel(14);
    ui->SetScore(4200);
    EXPECT_EQ(ui->limitText->text, "23");
    EXPECT_EQ(ui->levelText->text, "Level 14");
    EXPECT_EQ(ui->scoreText->text, "4200");
}

// The banner is up as soon as it is asked for, before a frame has run.
TEST_F(Hud, BannersShowBrieflyAndHideAgain) {
    ui->ShowCompliment(ComplimentType::Super);
    EXPECT_TRUE(ui->complimentBanner->activeSelf());
    EXPECT_EQ(ui->complimentLabel->text, "Super!");
    ui->ShowLimitAlert();
    EXPECT_TRUE(ui->limitAlertBanner->activeSelf());
    // Both banners share this wait, so it has to outlast the longer of the two.
    for (int i = 0; i < 60 * 3; ++i) world.Step();
    EXPECT_FALSE(ui->complimentBanner->activeSelf());
    EXPECT_FALSE(ui->limitAlertBanner->activeSelf());
    // Shown again before it faded, a banner starts over rather than vanishing early.
    ui->ShowCompliment(ComplimentType::Good);
    for (int i = 0; i < 40; ++i) world.Step();
    ui->ShowCompliment(ComplimentType::Yummy);
    // This is 90 frames after Good but 50 after Yummy; a timer still running from the first banner
    // would have hidden the second by now.
    for (int i = 0; i < 50; ++i) world.Step();
    EXPECT_TRUE(ui->complimentBanner->activeSelf());
    EXPECT_EQ(ui->complimentLabel->text, GameUi::ComplimentWord(ComplimentType::Yummy));
}

}  // namespace
