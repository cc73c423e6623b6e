/*
 * Runs whole levels through the scene runner and checks how they end, what a result stores, how a
 * video pays and how the command-line sim keeps its profile. Start builds a runner on a JSON
 * level, lets a test preset the profile and hands back a settled board; the tests then play the
 * known red swap or let a bot play on. Results go through the attached settings store, which the
 * helpers read as well, so whichever store is attached decides what a check sees. Where timing
 * matters, frames are stepped by hand to look at the state between the last move and the popup.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/ProtectedSettingsStore.h"
#include "core/SceneServices.h"
#include "engine/Input.h"
#include "engine/ScratchDir.h"
#include "engine/World.h"
#include "engine/SettingsStore.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Jewel.h"
#include "game/scenes/GameScene.h"
#include "services/AdvertiseManager.h"
#include "services/GameServices.h"
#include "sim/GameSceneRunner.h"
#include "sim/SimBot.h"
#include "sim/SimCommandLine.h"

using namespace Veldane;
using namespace Veldane::Game;
using Core::ProtectedSettingsStore;
using Scenes::GameScene;
using Scenes::GameSceneRunner;

namespace {

// Both fixture levels have fixed colours: swapping (1,0) with (1,1) lines up three reds in row 0.
// One asks for 3 red jewels, the other for 30 points; both have 5 moves and are level 1.
nlohmann::json Fixture(const std::string& name) {
    std::ifstream in(std::string(VELDANE_TEST_FIXTURES) + "/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    // A file that can't be opened leaves the text empty, and parsing that throws, so a missing
    // fixture fails the test at once.
    return nlohmann::json::parse(text.str());
}
nlohmann::json JewelLevel() {
    return Fixture("flow_jewels_5x5.json");
}
nlohmann::json ScoreLevel() {
    return Fixture("flow_score_5x5.json");
}

void SetStars(nlohmann::json& level, int s1, int s2, int s3) {
    level["score1"] = s1;
    level["score2"] = s2;
    level["score3"] = s3;
}

std::unique_ptr<GameSceneRunner> Start(const nlohmann::json& level, int continues = 0, uint64_t seed = 1,
                                       const std::function<void()>& beforeLoad = {}) {
    // `continues` is the number of out-of-moves offers that are accepted; with 0 the first one is
    // declined. Presets belong in beforeLoad: earlier there is no profile of this runner to write
    // to, and later the level has already loaded.
    Scenes::GameSceneRunOptions options;
    options.run.levelJson = level.dump();
    options.run.seed = seed;
    options.continues = continues;
    auto runner = std::make_unique<GameSceneRunner>(options);
    if (beforeLoad) beforeLoad();  // the runner's profile is attached from here on
    std::string error;
    EXPECT_TRUE(runner->Load(error)) << error;
    EXPECT_TRUE(runner->RunUntilSettled());
    return runner;
}

// In the order x1, y1, x2, y2, as PlaySwap takes them.
constexpr int kRedSwap[] = {1, 0, 1, 1};

bool PlayRedSwap(GameSceneRunner& r) {
    return r.PlaySwap(kRedSwap[0], kRedSwap[1], kRedSwap[2], kRedSwap[3]);
}

// The bot's moves until the level ends; false when the board got stuck.
bool PlayToTheEnd(GameSceneRunner& r) {
    Common::SimBot bot(Common::SimBotKind::Greedy, 5);
    // The cap of 200 moves keeps a level that never ends from hanging the test. Reaching it also
    // returns false, through the last line.
    for (int i = 0; i < 200 && !r.ended(); ++i) {
        Common::SimSwap s;
        if (!bot.Choose(r.board(), s) || !r.PlaySwap(s.x1, s.y1, s.x2, s.y2)) return false;
    }
    return r.ended();
}

int Coins() {
    return ProtectedSettingsStore::GetInt("num_coins");
}

// --- the stored result -------------------------------------------------------------------------

struct ResultCase {
    const char* name;
    int presetNextLevel;  // -1: absent
    int presetStars;      // 0: absent
    int presetScore;      // 0: absent
    bool threeStars;      // thresholds the play surely reaches for 3 stars, else only for 1
    int expectNextLevel;
    int expectStars;
    int expectCoinsGained;
};

// Only what is new gets paid. Going from one star to three gives 3 + 5 = 8 coins, without the
// first star's coin and without the 5 for a first clear. A win on level 1 with next_level at 5
// gives just the star's 1.
TEST(GameSceneResult, AWinStoresStarsBestScoreNextLevelAndCoins) {
    const ResultCase cases[] = {
        // A first clear: 5 coins, and 1, 3, 5 coins for the first, second, third star.
        {"first clear, one star", -1, 0, 0, false, 2, 1, 5 + 1},
        {"first clear, three stars", -1, 0, 0, true, 2, 3, 5 + 1 + 3 + 5},
        {"next_level 0 reads as level 1", 0, 0, 0, false, 2, 1, 5 + 1},
        {"replay raising one star to three", 2, 1, 0, true, 2, 3, 3 + 5},
        {"replay with fewer stars keeps the best", 2, 3, 0, false, 2, 3, 0},
        {"an earlier level leaves next_level", 5, 0, 0, false, 5, 1, 1},
        {"an unbeaten best score stays", 2, 1, 9999999, false, 2, 1, 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json level = JewelLevel();
        // The tight thresholds 30, 31 and 32 all lie within reach of the play. Otherwise the
        // fixture's own thresholds apply and it earns one star.
        if (c.threeStars) SetStars(level, 30, 31, 32);
        auto r = Start(level, 0, 1, [&] {
            // For next_level, 0 is a value that one case really stores, so only -1 means "don't
            // write". Stars and score use 0 for that.
            if (c.presetNextLevel >= 0) ProtectedSettingsStore::SetInt("next_level", c.presetNextLevel);
            if (c.presetStars) ProtectedSettingsStore::SetInt("level_stars_1", c.presetStars);
            if (c.presetScore) ProtectedSettingsStore::SetInt("level_score_1", c.presetScore);
        });
        // Read after Start, because the runner attaches its own profile and a count taken earlier
        // would come from another one.
        const int coinsBefore = Coins();
        ASSERT_TRUE(PlayRedSwap(*r));
        ASSERT_STREQ(r->state(), "won");
        const int score = r->board().gameState.score;
        EXPECT_EQ(r->stars(), c.threeStars ? 3 : 1);
        EXPECT_EQ(ProtectedSettingsStore::GetInt("next_level"), c.expectNextLevel);
        EXPECT_EQ(ProtectedSettingsStore::GetInt("level_stars_1"), c.expectStars);
        // The better of the two scores is kept: the preset 9999999 stays, while an absent one
        // gives way to the score of this play.
        EXPECT_EQ(ProtectedSettingsStore::GetInt("level_score_1"),
                  c.presetScore > score ? c.presetScore : score);
        EXPECT_EQ(Coins() - coinsBefore, c.expectCoinsGained);
        EXPECT_EQ(r->popups().winOpened, 1);
        EXPECT_EQ(r->popups().outOfMovesOpened, 0);
    }
}

struct DataCase {
    const char* name;
    int oldStars;
    bool unlocked;
    int score;
    int expectStars, expectAddStar, expectGold, expectStored;
};

TEST(GameSceneResult, StarsAndCoinsFollowTheThresholdsAndWhatWasStored) {
    // Thresholds 100 / 200 / 300.
    const DataCase cases[] = {
        {"3 stars over 1 stored", 1, false, 300, 3, 2, 3 + 5, 3},
        {"3 stars over 1 stored on a first clear", 1, true, 300, 3, 2, 5 + 3 + 5, 3},
        {"2 stars under 3 stored", 3, false, 250, 2, 0, 0, 3},
        {"a score equal to score2 gives 2 stars", 0, false, 200, 2, 2, 1 + 3, 2},
        {"a score equal to score1 gives 1 star", 0, false, 100, 1, 1, 1, 1},
        {"below score1: no star, nothing stored", 0, true, 99, 0, 0, 5, 0},
        {"the same stars again", 2, false, 210, 2, 0, 0, 2},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json level = JewelLevel();
        SetStars(level, 100, 200, 300);
        // Nothing is played here. Score and first-clear flag are set by hand and the calculation
        // is called directly, so each threshold can be hit exactly.
        auto r = Start(level, 0, 1, [&] {
            if (c.oldStars) ProtectedSettingsStore::SetInt("level_stars_1", c.oldStars);
        });
        r->board().gameState.score = c.score;
        r->scene().unlockedNextLevel = c.unlocked;
        // Starting at -1, which no case expects, shows up an output that the call leaves
        // unwritten.
        int stars = -1, addStar = -1, gold = -1;
        r->scene().GetGameData(stars, addStar, gold);
        EXPECT_EQ(stars, c.expectStars);
        // Stars gained are counted against the stored best: 3 over 1 adds 2 and pays 3 + 5, with 5
        // more on a first clear, which makes 13. With 2 under 3 the gain is 0 and not negative.
        EXPECT_EQ(addStar, c.expectAddStar);
        EXPECT_EQ(gold, c.expectGold);
        EXPECT_EQ(ProtectedSettingsStore::GetInt("level_stars_1"), c.expectStored);
        // Separates a missing key from a stored 0: at 99 points no star entry may be created at
        // all.
        EXPECT_EQ(ProtectedSettingsStore::HasKey("level_stars_1"), c.expectStored > 0);
        // The score is kept in every case, even at 99 points, where no star is earned.
        EXPECT_EQ(ProtectedSettingsStore::GetInt("level_score_1"), c.score);
    }
}

TEST(GameSceneResult, AFirstClearOfAMilestoneLevelCompletesItsAchievement) {
    Core::LocalGameServices services;
    Core::GameServices* previous = Core::GameServices::SetCurrent(&services);
    services.SignIn(nullptr);
    const struct {
        int id, nextLevel;
        std::vector<std::pair<std::string, double>> reports;
    } cases[] = {
        {10, 10, {{"achievement_voyage_10", 100.0}}},
        {10, 11, {}},  // a replay
        {11, 11, {}},  // no milestone
    };
    for (const auto& c : cases) {
        // The trace number joins both values: level 10 with next_level 11 shows as 1011.
        SCOPED_TRACE(c.id * 100 + c.nextLevel);
        // The same service object serves all cases, so the reports of the case before have to be
        // wiped.
        services.Clear();
        nlohmann::json level = JewelLevel();
        level["id"] = c.id;
        // A level equal to next_level is a first clear; with next_level already past it, the same
        // win is a replay and reports nothing.
        auto r = Start(level, 0, 1, [&] { ProtectedSettingsStore::SetInt("next_level", c.nextLevel); });
        ASSERT_TRUE(PlayRedSwap(*r));
        ASSERT_STREQ(r->state(), "won");
        EXPECT_EQ(services.reports(), c.reports);
    }
    Core::GameServices::SetCurrent(previous);
}

// A player may quit while the award plays: the result is stored at the moment of the win, from
// the score then, and raised (never lowered, never paid twice) from the final score when it ends.
TEST(GameSceneResult, TheResultIsStoredTheMomentTheLevelIsWonAndRaisedWhenTheAwardEnds) {
    nlohmann::json level = JewelLevel();
    SetStars(level, 30, 500, 2000);  // the match alone earns one star; the four awarded moves all three
    Testing::ScratchDir data;
    Scenes::GameSceneRunOptions options;
    options.run.levelJson = level.dump();
    options.run.seed = 1;
    // The profile goes to a real folder, so that a second store can be opened on it while the
    // level is still running.
    options.dataDir = data.Path();
    auto r = std::make_unique<GameSceneRunner>(options);
    std::string error;
    ASSERT_TRUE(r->Load(error)) << error;
    ASSERT_TRUE(r->RunUntilSettled());
    const int coinsBefore = Coins();
    const int starsBefore = ProtectedSettingsStore::GetInt("num_stars");
    Engine::Input& input = r->runner().world().input();
    // The swap is made from single pointer events, a frame apart, because PlayRedSwap would run on
    // through the award, and the moment of the win would be over.
    input.Queue({Engine::InputEventType::PointerDown, r->runner().CellOnScreen(kRedSwap[0], kRedSwap[1])});
    r->Step();
    input.Queue({Engine::InputEventType::PointerMove, r->runner().CellOnScreen(kRedSwap[2], kRedSwap[3])});
    r->Step();
    input.Queue({Engine::InputEventType::PointerUp, r->runner().CellOnScreen(kRedSwap[2], kRedSwap[3])});
    // Steps until next_level turns 2, the first visible sign of the win, and gives up after 600
    // frames.
    for (int frame = 0; frame < 600 && ProtectedSettingsStore::GetInt("next_level") != 2; ++frame) r->Step();
    ASSERT_EQ(ProtectedSettingsStore::GetInt("next_level"), 2) << "the level was not won";

    // Won, the award not even begun: the whole result so far is on disk, as a quit now would leave it.
    ASSERT_EQ(r->popups().winOpened, 0);
    const int scoreAtWin = r->board().gameState.score;
    ASSERT_LT(scoreAtWin, 500);
    {
        // A second store opened from the folder sees only what has been written to disk, not
        // values that the running game merely holds in memory.
        auto onDisk = Engine::SettingsStore::Open(data.Path());
        Engine::SettingsStore* playing = ProtectedSettingsStore::Attached();
        ProtectedSettingsStore::Attach(onDisk.get());
        EXPECT_EQ(ProtectedSettingsStore::GetInt("next_level"), 2);
        EXPECT_EQ(ProtectedSettingsStore::GetInt("level_stars_1"), 1);
        EXPECT_EQ(ProtectedSettingsStore::GetInt("level_score_1"), scoreAtWin);
        EXPECT_EQ(Coins() - coinsBefore, 5 + 1);
        EXPECT_EQ(ProtectedSettingsStore::GetInt("num_stars") - starsBefore, 1);
        // The game's own store has to be attached again before stepping on, or the award's result
        // would go to the temporary one, which is closed at the end of this block.
        ProtectedSettingsStore::Attach(playing);
    }

    ASSERT_TRUE(r->RunUntilSettled());
    ASSERT_STREQ(r->state(), "won");
    const int finalScore = r->board().gameState.score;
    ASSERT_GE(finalScore, 2000);
    // The award lifts the result from one star to three. Only the difference is added: 2 stars and
    // 3 + 5 coins on top of the 5 + 1 already paid, 14 in total. Paying the first part twice would
    // give 20.
    EXPECT_EQ(ProtectedSettingsStore::GetInt("level_stars_1"), 3);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("level_score_1"), finalScore);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_stars") - starsBefore, 3);
    EXPECT_EQ(Coins() - coinsBefore, 5 + 1 + 3 + 5);
    // The popup shows the final figures.
    EXPECT_EQ(r->scene().gameStars, 3);
    // These figures cover the whole win and not just the later raise, so the popup shows 3 stars
    // and 14 coins.
    EXPECT_EQ(r->scene().addStar, 3);
    EXPECT_EQ(r->scene().gainGold, 5 + 1 + 3 + 5);
}

TEST(GameSceneResult, ALossStoresNoResult) {
    nlohmann::json level = JewelLevel();
    level["limit"] = 1;
    // Far more jewels than a single move can collect, so the loss is certain.
    level["goals"][0]["amount"] = 500;
    auto r = Start(level);
    const int coinsBefore = Coins();
    ASSERT_TRUE(PlayRedSwap(*r));
    EXPECT_STREQ(r->state(), "lost");
    EXPECT_EQ(r->stars(), 0);
    EXPECT_EQ(r->popups().outOfMovesOpened, 1);  // the continue was declined
    EXPECT_EQ(r->popups().loseOpened, 1);
    EXPECT_EQ(r->popups().winOpened, 0);
    // The keys themselves must be missing, which is stricter than reading 0 from them.
    for (const char* key : {"next_level", "level_stars_1", "level_score_1"})
        EXPECT_FALSE(ProtectedSettingsStore::HasKey(key)) << key;
    EXPECT_EQ(Coins(), coinsBefore);
}

// --- how a level ends ---------------------------------------------------------------------------

TEST(GameSceneEnd, ScoreAndJewelGoalsAreWonAtTheTurnEndThatMeetsThem) {
    const struct {
        const char* name;
        nlohmann::json level;
    } cases[] = {{"jewel goal", JewelLevel()}, {"score goal", ScoreLevel()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Five moves less the winning swap leave four for the award, and the limit ends at 0
        // because the award uses them up.
        auto r = Start(c.level);
        ASSERT_TRUE(PlayRedSwap(*r));
        EXPECT_STREQ(r->state(), "won");
        EXPECT_EQ(r->board().movesMade, 1);
        // The four moves left went to the award: line jewels worth clearMoveScore each.
        EXPECT_EQ(r->board().clearMoveCount, 4);
        EXPECT_EQ(r->board().currentLimit, 0);
        EXPECT_GE(r->board().gameState.score, 4 * r->board().scoreConst.clearMoveScore);
        EXPECT_FALSE(r->board().FindSpecialCandy());  // every award jewel was set off
        EXPECT_TRUE(r->board().level.goals[0]->IsComplete(r->board().gameState));
    }
}

TEST(GameSceneEnd, ScoreAndJewelGoalsAreLostWhenTheMovesRunOutShort) {
    // Both goals are set out of reach for two moves, so whatever the bot chooses, the level can
    // only be lost.
    nlohmann::json jewels = JewelLevel();
    jewels["goals"][0]["amount"] = 500;
    nlohmann::json score = ScoreLevel();
    score["goals"][0]["score"] = 10000000;
    for (nlohmann::json* level : {&jewels, &score}) {
        (*level)["limit"] = 2;
        auto r = Start(*level);
        ASSERT_TRUE(PlayToTheEnd(*r));
        EXPECT_STREQ(r->state(), "lost");
        EXPECT_EQ(r->board().movesMade, 2);
        EXPECT_EQ(r->board().currentLimit, 0);
    }
}

// Records what the out-of-moves popup saw when it opened, then declines the continue.
struct RecordingPopups final : Scenes::GameScenePopups {
    // Has to be set before the recorder is installed, since opening the out-of-moves popup reads
    // it. The counters below start at -1, so a popup that never opened can't pass for one that saw
    // 0.
    Common::GameBoard* board = nullptr;
    int flyingAtOutOfMoves = -1;
    int collectedAtOutOfMoves = -1;
    int lost = 0, won = 0;
    // Reports the start popup as closed straight away, so that whatever waits for it can go on.
    void OpenGameStartPopup(GameScene&, bool, std::function<void()> onClosed) override { onClosed(); }
    void OpenNoMovesOrTimePopup(GameScene& scene) override {
        // Both values are taken at the moment of opening; read after the level had ended, they
        // couldn't show whether the popup had waited.
        flyingAtOutOfMoves = board->activeMissionPickCount;
        collectedAtOutOfMoves = board->level.goals[0]->Collected(board->gameState);
        scene.OpenLosePopup();
    }
    void OpenLosePopup(GameScene&) override { ++lost; }
    void OpenWinPopup(GameScene&, int, int, int) override { ++won; }
};

TEST(GameSceneEnd, ALastMoveWithItsGoalTakenWaitsForTheIconsAndWins) {
    nlohmann::json level = JewelLevel();
    level["limit"] = 1;
    auto r = Start(level);
    Common::GameBoard& b = r->board();
    // Icons that fly longer than the turn lasts.
    b.defaultPickTweenTime = b.pickTweenTime = 6.0f;
    // This is the inner runner's PlaySwap, which returns at the end of the turn with the icons
    // still in the air. PlayRedSwap plays on until the level's outcome is known, and the state
    // between would be missed.
    ASSERT_TRUE(r->runner().PlaySwap(kRedSwap[0], kRedSwap[1], kRedSwap[2], kRedSwap[3]));
    // The turn is over with no move left, the goal taken but not landed: no loss, no popup yet.
    EXPECT_EQ(b.currentLimit, 0);
    EXPECT_GT(b.activeMissionPickCount, 0);
    // Pre-complete counts jewels already taken, complete only those whose icons have landed. With
    // three reds taken and still flying, the first is true and the second false.
    EXPECT_TRUE(b.level.goals[0]->IsPreComplete(b.gameState));
    EXPECT_FALSE(b.level.goals[0]->IsComplete(b.gameState));
    // The game is finished in the sense that no move is left, yet the state stays "playing" until
    // the icons decide between won and lost.
    EXPECT_TRUE(r->scene().gameFinished());
    EXPECT_STREQ(r->state(), "playing");
    ASSERT_TRUE(r->RunUntilSettled());
    EXPECT_STREQ(r->state(), "won");
    EXPECT_EQ(r->popups().outOfMovesOpened, 0);
}

TEST(GameSceneEnd, ALossWaitsForTheIconsInFlightBeforeItsPopup) {
    nlohmann::json level = JewelLevel();
    level["limit"] = 1;
    level["goals"][0]["amount"] = 500;
    auto r = Start(level);
    RecordingPopups recorder;
    recorder.board = &r->board();
    // Installed only after Start. From here on the popups reach the recorder, so the checks below
    // read its counters and not those of the runner.
    r->scene().popups = &recorder;
    r->board().defaultPickTweenTime = r->board().pickTweenTime = 6.0f;
    ASSERT_TRUE(PlayRedSwap(*r));
    EXPECT_STREQ(r->state(), "lost");
    EXPECT_EQ(recorder.lost, 1);
    // Zero icons in flight, although each flies for six seconds: the popup really waited for the
    // last landing.
    EXPECT_EQ(recorder.flyingAtOutOfMoves, 0);
    EXPECT_GE(recorder.collectedAtOutOfMoves, 3);  // the swap's reds had landed
}

TEST(GameSceneEnd, AContinueGrantsExactlyTheExtraMovesAndTheLevelEndsAgain) {
    nlohmann::json level = JewelLevel();
    level["limit"] = 1;
    level["goals"][0]["amount"] = 500;
    // One continue is accepted and the next declined, so the level runs out of moves twice.
    auto r = Start(level, 1);
    // Taken from the board's configuration, so the test still holds when the number of extra moves
    // is changed there.
    const int extra = r->board().gameConfig.numExtraMoves;
    ASSERT_GT(extra, 0);
    ASSERT_TRUE(PlayRedSwap(*r));
    // Out of moves, the continue taken: play goes on with the extra moves.
    EXPECT_STREQ(r->state(), "playing");
    EXPECT_EQ(r->popups().outOfMovesOpened, 1);
    EXPECT_EQ(r->scene().addMovesPlayCount, 1);
    EXPECT_EQ(r->board().currentLimit, extra);
    EXPECT_FALSE(r->scene().gameFinished());
    EXPECT_FALSE(r->board().inputLocked);
    ASSERT_TRUE(PlayToTheEnd(*r));
    EXPECT_STREQ(r->state(), "lost");
    // The single move of the limit plus the extra ones, all of them played: the continue gave
    // neither more nor fewer.
    EXPECT_EQ(r->board().movesMade, 1 + extra);
    EXPECT_EQ(r->popups().outOfMovesOpened, 2);  // the second continue was declined
    EXPECT_EQ(r->popups().loseOpened, 1);
}

// --- the free booster for a video ---------------------------------------------------------------

int SpecialJewels(const Common::GameBoard& b) {
    int n = 0;
    // The check yields true or false, which adds 1 or 0 to the count.
    for (const Common::Tile* t : b.newTiles) n += Common::GameBoard::IsSpecialCandy(t);
    return n;
}

TEST(GameSceneAds, AWatchedVideoGrantsOneSpecialJewelOncePerLevel) {
    auto r = Start(JewelLevel());
    GameScene& scene = r->scene();
    // The advertising service with the game's own network, its videos short.
    Core::SceneServices::Ensure(r->runner().world());
    Core::AdvertiseManager* ads = Core::AdvertiseManager::instance;
    ASSERT_NE(ads, nullptr);
    ads->SetNetworkRates({1.0, 0.0, 0.1});
    ads->houseSettings().videoSeconds = 0.5f;
    // Three seconds at 60 frames each, ample for a half-second video to load, play and pay.
    auto watch = [&] {
        for (int frame = 0; frame < 3 * 60; ++frame) r->Step();
    };
    watch();  // the first video loads
    ASSERT_EQ(SpecialJewels(r->board()), 0);

    ads->houseSettings().outcome = Core::AdResult::Skipped;
    scene.OnAdButtonPressed();
    watch();
    // The video count tells apart a video that was shown but not paid from one that never started.
    // Checking the jewels alone would mix them up.
    EXPECT_EQ(ads->shownVideoCount(), 1);
    EXPECT_EQ(SpecialJewels(r->board()), 0);  // a skipped video grants nothing

    // The lock is set by hand to stand in for a board in motion, and lifted again before the next
    // press.
    r->board().inputLocked = true;
    scene.OnAdButtonPressed();
    watch();
    EXPECT_EQ(ads->shownVideoCount(), 1);  // not while pieces move
    r->board().inputLocked = false;

    ads->houseSettings().outcome = Core::AdResult::Finished;
    // The earlier skip must not have used up the offer: the press works again and now pays.
    scene.OnAdButtonPressed();
    watch();
    EXPECT_EQ(ads->shownVideoCount(), 2);
    EXPECT_EQ(SpecialJewels(r->board()), 1);
    scene.OnAdButtonPressed();
    watch();
    EXPECT_EQ(ads->shownVideoCount(), 2);  // the button went with its reward
    EXPECT_EQ(SpecialJewels(r->board()), 1);
}

// --- the sim with a profile on disk ------------------------------------------------------------

int RunSim(const std::vector<std::string>& args, std::string& dump) {
    std::ostringstream out, err;
    const int code = Common::RunSimCommand(args, out, err);
    // With "--dump -" the result goes to the output stream and comes back through `dump`. The exit
    // code is returned, and anything on the error stream fails the test.
    dump = out.str();
    EXPECT_TRUE(err.str().empty()) << err.str();
    return code;
}

TEST(GameSceneSim, PlaysInARowShareTheProfileAndKeepTheBestScore) {
    Testing::ScratchDir dir;
    // The same level with 5, 2 and 9 moves: the moves left over go to the award, so the scores
    // come out middling, lower, then higher.
    const int limits[] = {5, 2, 9};
    int scores[3] = {0, 0, 0};
    int stored[3] = {0, 0, 0};
    // Level, seed and swap are the same in each play and only the move limit differs. All three
    // use one profile folder, so each play starts from what the one before it stored.
    for (int play = 0; play < 3; ++play) {
        nlohmann::json level = JewelLevel();
        level["limit"] = limits[play];
        const std::string file = "level" + std::to_string(play) + ".json";
        dir.Write(file, level.dump());
        std::string dump;
        ASSERT_EQ(RunSim({"--level-file", dir / file, "--seed", "3", "--swap", "1,0,1,1", "--data-dir",
                          dir / "profile", "--dump", "-"},
                         dump),
                  0);
        const nlohmann::json d = nlohmann::json::parse(dump);
        EXPECT_EQ(d["state"], "won");
        EXPECT_EQ(d["stars"], 1);
        scores[play] = d["score"];
        // The sim has finished, so its profile is read back from disk through a store of the
        // test's own. The store attached before is put back at the end of the round, because this
        // one is closed there.
        auto store = Engine::SettingsStore::Open(dir / "profile");
        Engine::SettingsStore* previous = ProtectedSettingsStore::Attached();
        ProtectedSettingsStore::Attach(store.get());
        stored[play] = ProtectedSettingsStore::GetInt("level_score_1");
        EXPECT_EQ(ProtectedSettingsStore::GetInt("level_stars_1"), 1);
        EXPECT_EQ(ProtectedSettingsStore::GetInt("next_level"), 2);
        // 5 coins for the first clear and 1 for its star; the replays earned nothing new.
        EXPECT_EQ(ProtectedSettingsStore::GetInt("num_coins"), 1000 + 5 + 1);
        ProtectedSettingsStore::Attach(previous);
    }
    // These two check the premise: if the second play didn't score lower and the third higher, the
    // comparisons of the stored best below would prove nothing.
    ASSERT_LT(scores[1], scores[0]);
    ASSERT_GT(scores[2], scores[0]);
    EXPECT_EQ(stored[0], scores[0]);
    EXPECT_EQ(stored[1], scores[0]);  // not beaten: the first play's best stays
    EXPECT_EQ(stored[2], scores[2]);
}

}  // namespace
