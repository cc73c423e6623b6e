// Every popup the game can open, in the scene that opens it, with the longest strings it can be
// handed (nine-digit coins and scores, 999 moves and goals, every notice), measured in the game's
// own font: each text, as drawn (shrunk, wrapped or cut as it chooses), lies inside the panel
// under it, and no line is shrunk past reading.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/BaseScene.h"
#include "core/Popup.h"
#include "core/ProtectedSettingsStore.h"
#include "core/Toast.h"
#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/Goal.h"
#include "game/popups/AchievementsPopup.h"
#include "game/popups/AdResultPopup.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/ConfirmPopup.h"
#include "game/popups/DailyGiftPopup.h"
#include "game/popups/EndGamePopup.h"
#include "game/popups/GameTutorialPopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/LevelTutorial.h"
#include "game/popups/LosePopup.h"
#include "game/popups/NoMovesOrTimePopup.h"
#include "game/popups/PopupsFixture.h"
#include "game/popups/StarBoxPopup.h"
#include "game/popups/WinPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/BuyBoosterButton.h"
#include "game/ui/GameUi.h"
#include "presentation/TextSetter.h"
#include "services/SandboxPurchaseStore.h"
#include "services/ServicesSettings.h"

using namespace Veldane;

namespace {

constexpr int kBiggest = 999'999'999;  // coins, scores: nine digits
constexpr int kMostMoves = 999;
constexpr int kMostLevelCoins = 9'999;        // a first clear, three stars and videos come to a few hundred
constexpr int kBiggestScoreGoal = 9'999'999;  // shipped levels ask for 30,000 at most
constexpr float kLegibleShrink = 0.6f;  // a line drawn smaller than this share of its size is unreadable

// The game's own messages, with the title each comes under.
const std::pair<const char*, const char*> kAlerts[] = {
    {"Shop Closed", "No store is connected on this machine."},
    {"Notice", "This level could not be read."},
    {"Notice", "This level does not exist."},
    {"Notice", "Already Purchased."},
};

// The panel a text is drawn on: the nearest enclosing element that draws something.
Engine::RectTransform* PanelOf(Engine::GameObject& textObject) {
    for (Engine::Transform* t = textObject.transform().parent(); t; t = t->parent()) {
        Engine::GameObject& o = t->gameObject();
        auto* image = o.GetComponent<Engine::Image>();
        if (image && image->enabled() && (!image->sprite.empty() || image->color.a > 0.0f))
            return o.GetComponent<Engine::RectTransform>();
    }
    return nullptr;
}

class EveryPopupTextFits : public Testing::LevelPopupsTest {
protected:
    void SetUp() override {
        LevelPopupsTest::SetUp();
        if (!metrics.ready()) GTEST_SKIP() << "the game's font (fonts-dejavu-core) is not installed";
        previous = Engine::TextMetrics::SetCurrent(&metrics);
        // The richest profile there can be, so every counter shows its widest.
        Core::ProtectedSettingsStore::SetInt("num_coins", kBiggest);
        Core::ProtectedSettingsStore::SetInt("num_stars", 999);
        Core::ProtectedSettingsStore::SetInt("num_star_price", 999);
        for (int b = 0; b < 8; ++b)
            Core::ProtectedSettingsStore::SetInt("num_boosters_" + std::to_string(b), 999);
    }
    void TearDown() override {
        Engine::Accessibility::largeText = false;
        if (metrics.ready()) Engine::TextMetrics::SetCurrent(previous);
        LevelPopupsTest::TearDown();
    }

    // Every shown text at or below `root` lies inside its panel and on the screen, and reads.
    void ExpectTextsFit(Engine::GameObject& root, const std::string& what) {
        std::vector<Engine::Text*> texts;
        Testing::CollectComponents(root, texts);
        for (Engine::Text* text : texts) {
            Engine::GameObject& o = text->gameObject();
            if (text->text.empty() || !o.activeInHierarchy()) continue;
            ++checked;
            const Engine::RectF drawn = text->DrawnScreenRect(metrics);
            const Engine::RectTransform* panel = PanelOf(o);
            const Engine::RectF box = panel ? panel->ScreenRect() : Engine::RectF{0, 0, 720, 1280};
            std::ostringstream where;
            where << what << ": \"" << text->text << "\" (" << o.name() << ", " << text->fontSize
                  << ") drawn at " << drawn.x << "," << drawn.y << " " << drawn.w << "x" << drawn.h << " on "
                  << (panel ? panel->gameObject().name() : std::string("the screen")) << " " << box.x << ","
                  << box.y << " " << box.w << "x" << box.h;
            constexpr float slack = 1.0f;  // a pixel of rounding
            EXPECT_GE(drawn.x, box.x - slack) << where.str();
            EXPECT_LE(drawn.x + drawn.w, box.x + box.w + slack) << where.str();
            EXPECT_GE(drawn.y, box.y - slack) << where.str();
            EXPECT_LE(drawn.y + drawn.h, box.y + box.h + slack) << where.str();
            // Readable means at least this share of the size it was laid out for (large text included).
            const float laidOut =
                text->NaturalPixels(metrics).x /
                (Engine::Accessibility::largeText ? Engine::Accessibility::LARGE_TEXT_SCALE : 1.0f);
            EXPECT_GE(drawn.w, laidOut * kLegibleShrink - slack) << "shrunk past reading: " << where.str();
        }
    }

    // Every word a toast can bring, in normal and in large text.
    void ExpectToastsFit(Core::BaseScene& on, const std::string& where) {
        for (bool large : {false, true}) {
            Engine::Accessibility::largeText = large;
            for (const char* text :
                 {Game::Popups::EndGamePopup::SHARE_COPIED, Game::Popups::EndGamePopup::SHARE_UNAVAILABLE,
                  Core::Toast::NO_BROWSER}) {
                Core::Toast* toast = Core::Toast::Show(on, text);
                ASSERT_NE(toast, nullptr);
                Step(2);
                const int before = checked;
                ExpectTextsFit(toast->gameObject(), where + (large ? ", large text" : "") + ", toast");
                EXPECT_EQ(checked, before + 1) << text;
            }
        }
        Engine::Accessibility::largeText = false;
    }

    // The longest things each kind of popup is handed; popups not named here are checked as they open.
    std::vector<std::function<void()>> LongestFillings(Core::Popup& popup) {
        std::vector<std::function<void()>> out;
        auto* p = &popup;
        if (auto* alert = dynamic_cast<Game::Popups::AlertPopup*>(p))
            for (const auto& [title, body] : kAlerts)
                out.push_back([alert, title = std::string(title), body = std::string(body)] {
                    alert->SetTitle(title);
                    alert->SetText(body);
                });
        if (auto* confirm = dynamic_cast<Game::Popups::ConfirmPopup*>(p))
            for (const char* title : {"+15,000 coins", "Captain's Hoard", "Deckhand's Chest"})
                out.push_back([confirm, title = std::string(title)] {
                    confirm->Ask(title, Core::SandboxPurchaseStore::CONFIRMATION, "Buy", nullptr);
                });
        if (auto* notice = dynamic_cast<Game::Popups::AdResultPopup*>(p)) {
            out.push_back([notice] { notice->SetTexts("Skip Ads", "You can't get a reward."); });
            out.push_back([notice] { notice->SetTexts("Failed to load", "Please wait and press again."); });
        }
        // The level's popups read their level; on the map they are only checked as they open.
        if (scene) {
            if (auto* goals = dynamic_cast<Game::Popups::LevelGoalsPopup*>(p))
                out.push_back([this, goals] { goals->SetGoals(scene->board->level.goals); });
            if (auto* outOfMoves = dynamic_cast<Game::Popups::NoMovesOrTimePopup*>(p))
                out.push_back([this, outOfMoves] { outOfMoves->SetGameScene(*scene); });
            if (auto* lose = dynamic_cast<Game::Popups::LosePopup*>(p))
                out.push_back(
                    [this, lose] { lose->SetGoals(scene->board->level.goals, scene->board->gameState); });
        }
        if (auto* end = dynamic_cast<Game::Popups::EndGamePopup*>(p))
            out.push_back([end] {
                end->SetLevel(kMostMoves);
                end->SetScore(kBiggest);
            });
        if (auto* win = dynamic_cast<Game::Popups::WinPopup*>(p))
            out.push_back([win] {
                win->SetLevelCoin(kMostLevelCoins);
                win->CheckCanOpenStarBox();
            });
        if (auto* chest = dynamic_cast<Game::Popups::StarBoxPopup*>(p)) {
            out.push_back([chest] {
                chest->SetStarReward1(50);
                chest->SetStarReward2(50);
            });
            out.push_back([chest] {
                chest->SetStarReward1(Game::Common::BoosterType::ColorBomb);
                chest->SetStarReward2(Game::Common::BoosterType::Lollipop);
            });
        }
        if (auto* gift = dynamic_cast<Game::Popups::DailyGiftPopup*>(p))
            for (auto kind : {Game::Common::BoosterType::Lollipop, Game::Common::BoosterType::Bomb,
                              Game::Common::BoosterType::ColorBomb})
                out.push_back([gift, kind] { gift->Initialize(kind); });
        if (auto* achievements = dynamic_cast<Game::Popups::AchievementsPopup*>(p))
            out.push_back([achievements] {
                achievements->playerText->text =
                    "Captain " + std::string(Core::ServicesSettings::kMaxPlayerName, 'W');
                for (auto& row : achievements->rows) row.progress->text = "28 Sep 2026";
            });
        if (auto* shop = dynamic_cast<Game::Popups::BuyBoostersPopup*>(p))
            for (auto kind : {Game::Common::BoosterType::Lollipop, Game::Common::BoosterType::Bomb,
                              Game::Common::BoosterType::ColorBomb})
                if (scene)
                    if (Game::UI::BuyBoosterButton* button = scene->BoosterButton(kind))
                        out.push_back([shop, button] { shop->SetBooster(button); });
        // Every lesson's sentence, each on its own level's board where this is one.
        if (auto* lesson = dynamic_cast<Game::Popups::GameTutorialPopup*>(p))
            for (int level : Game::Popups::LevelTutorial::Levels())
                out.push_back([this, lesson, level] {
                    const std::vector<Engine::Transform*> placed = lesson->content->transform().children();
                    for (Engine::Transform* t : placed) world->Destroy(t->gameObject());
                    world->Instantiate(Game::Popups::LevelTutorial::TEMPLATE_PREFIX + std::to_string(level),
                                       lesson->content);
                    lesson->Layout();
                });
        if (auto* setter = popup.gameObject().GetComponent<Presentation::TextSetter>())
            out.push_back([setter] { setter->SetText("+" + std::to_string(kBiggest)); });
        return out;
    }

    // Opens every popup the world knows, one at a time, and checks it at its longest.
    void CheckEveryPopup(const std::string& sceneName) {
        Core::BaseScene* base = Scene<Core::BaseScene>();
        ASSERT_NE(base, nullptr);
        for (const std::string& path : world->TemplatePaths()) {
            if (path.rfind("Popups/", 0) != 0) continue;
            // A level's lesson is no popup of its own: it is checked inside the tutorial popup.
            if (path.rfind(Game::Popups::LevelTutorial::TEMPLATE_PREFIX, 0) == 0) continue;
            while (base->TopPopup()) {
                base->TopPopup()->Close();
                RunSeconds(0.5f);
            }
            Core::Popup* popup = base->OpenPopup<Core::Popup>(path);
            ASSERT_NE(popup, nullptr) << path;
            RunSeconds(0.6f);  // past the opening steps
            popup = base->TopPopup();
            ASSERT_NE(popup, nullptr) << path << " closed by itself";
            ++popupsSeen;
            const std::string what = sceneName + " " + path;
            ExpectTextsFit(popup->gameObject(), what);
            int filling = 0;
            for (const auto& fill : LongestFillings(*popup)) {
                fill();
                Step(2);  // texts that shorten themselves do so before the next frame is drawn
                ExpectTextsFit(popup->gameObject(), what + " at its longest");
                Picture(what + " " + std::to_string(++filling));
            }
            popup->Close();
            RunSeconds(0.5f);
        }
    }

    // With VELDANE_TEXT_FIT_SHOTS=DIR, a picture of the screen as it stands, drawn by the window.
    void Picture(const std::string& what) {
        const char* dir = std::getenv("VELDANE_TEXT_FIT_SHOTS");
        if (!dir || !*dir) return;
        std::string name = what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        Engine::Sdl::WindowOptions window;
        window.width = 720;
        window.height = 1280;
        window.frames = 1;
        window.fixedStep = 1.0f / 60.0f;
        window.screenshotPath = std::string(dir) + "/" + name + ".png";
        Engine::Sdl::RunWindow(*world, window);
    }

    // Level 50 asks for three kinds of objects; with a score goal beside them and every target at
    // its widest, these are the longest goals a level shows.
    void WidenTheGoals() {
        auto& goals = scene->board->level.goals;
        auto score = std::make_unique<Game::Common::ReachScoreGoal>();
        score->score = kBiggestScoreGoal;
        goals.push_back(std::move(score));
        for (auto& goal : goals) {
            if (auto* g = dynamic_cast<Game::Common::CollectCollectableGoal*>(goal.get()))
                g->amount = kMostMoves;
            if (auto* g = dynamic_cast<Game::Common::CollectElementGoal*>(goal.get())) g->amount = kMostMoves;
            if (auto* g = dynamic_cast<Game::Common::CollectForwardElementGoal*>(goal.get()))
                g->amount = kMostMoves;
            if (auto* g = dynamic_cast<Game::Common::CollectCandyGoal*>(goal.get())) g->amount = kMostMoves;
            if (auto* g = dynamic_cast<Game::Common::CollectSpecialBlockGoal*>(goal.get()))
                g->amount = kMostMoves;
            if (auto* g = dynamic_cast<Game::Common::CollectGoldBarGoal*>(goal.get())) g->amount = kMostMoves;
        }
    }

    Engine::Sdl::TtfTextMetrics metrics;
    const Engine::TextMetrics* previous = nullptr;
    int checked = 0;
    int popupsSeen = 0;
};

}  // namespace

TEST_F(EveryPopupTextFits, InTheLevelAndOnItsScreen) {
    OpenLevel(50);
    WidenTheGoals();
    CheckEveryPopup("level");
    Engine::Accessibility::largeText = true;  // a size up, and still inside every panel
    CheckEveryPopup("level, large text");
    Engine::Accessibility::largeText = false;
    // The screen under them, at its widest counts, and the overlay of each booster.
    scene->gameUi->SetLimit(kMostMoves);
    scene->gameUi->SetScore(kBiggest);
    scene->gameUi->SetLevel(kMostMoves);
    Step(2);
    ExpectTextsFit(*world->Find("Canvas"), "the level's screen");
    for (auto kind : {Game::Common::BoosterType::Lollipop, Game::Common::BoosterType::Bomb,
                      Game::Common::BoosterType::ColorBomb}) {
        scene->EnableBoosterMode(scene->BoosterButton(kind));
        RunSeconds(0.5f);
        ExpectTextsFit(*world->Find("Canvas"), "the booster overlay");
        scene->DisableBoosterMode();
        RunSeconds(0.5f);
    }
    ExpectToastsFit(*scene, "the level");
    EXPECT_GE(popupsSeen, 20);  // the walk really opened the game's popups
    EXPECT_GE(checked, 150);
}

TEST_F(EveryPopupTextFits, OnTheMapAndTheTitle) {
    Game::Scenes::RegisterGameScenes(*world);
    world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
    Core::ProtectedSettingsStore::SetInt("next_level", kMostMoves);  // every level played
    world->LoadScene(Define::SceneName::LEVEL);
    RunSeconds(1.0f);
    ASSERT_NE(Scene<Game::Scenes::LevelScene>(), nullptr);
    CheckEveryPopup("map");
    ExpectTextsFit(*world->Find("Canvas"), "the map");
    ExpectToastsFit(*Scene<Core::BaseScene>(), "the map");
    world->LoadScene(Define::SceneName::HOME);
    RunSeconds(1.0f);
    ExpectTextsFit(*world->Find("Canvas"), "the title");
    EXPECT_GE(popupsSeen, 20);
}
