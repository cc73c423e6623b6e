#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "define/SceneNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/Loader.h"
#include "game/common/tiles/Tile.h"
#include "game/popups/GameTutorialPopup.h"
#include "game/popups/LevelTutorial.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"
#include "services/AdvertiseManager.h"

using namespace Veldane;
using Game::Common::SpecialJewelKind;
using Game::Popups::GameTutorialPopup;
using Game::Scenes::GameScene;

namespace {

struct SpecialsMade : Game::Common::BoardTrace {
    std::vector<SpecialJewelKind> kinds;
    void OnSpecialCreated(SpecialJewelKind kind, int, Game::Common::TileColor) override {
        kinds.push_back(kind);
    }
};

class Tutorials : public Testing::SceneTest {
protected:
    // The level as the map starts it, up to its lesson (or, without one, up to play).
    GameScene& OpenLevel(int level) {
        Game::Scenes::RegisterGameScenes(*world);
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        manager().lastSelectedLevel = level;
        world->LoadScene(Define::SceneName::GAME);
        GameScene* game = Scene<GameScene>();
        EXPECT_NE(game, nullptr);
        for (int i = 0; i < 60 * 8 && !Tutorial() && !game->gameStarted; ++i) Step();
        RunSeconds(0.5f);  // the lesson has faded in
        return *game;
    }
    GameTutorialPopup* Tutorial() {
        auto all = All<GameTutorialPopup>();
        return all.empty() ? nullptr : all.front();
    }
    Engine::Vec2 CellOnScreen(GameScene& game, int cell) {
        return game.tileCamera.WorldToScreen(game.board->GetTilePosition(cell));
    }
    // A cell's square on the screen, and the board's.
    Engine::RectF CellRect(GameScene& game, int cell) {
        const Game::Common::GameBoard& b = *game.board;
        const Engine::Vec2 p = b.GetTilePosition(cell);
        const Engine::Vec2 a = game.tileCamera.WorldToScreen({p.x - b.tileW * 0.5f, p.y - b.tileH * 0.5f});
        const Engine::Vec2 c = game.tileCamera.WorldToScreen({p.x + b.tileW * 0.5f, p.y + b.tileH * 0.5f});
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
    }
    Engine::RectF BoardRect(GameScene& game) {
        const Game::Common::GameBoard& b = *game.board;
        const Engine::RectF first = CellRect(game, 0);
        const Engine::RectF last = CellRect(game, b.Width() * b.Height() - 1);
        return {first.x, first.y, last.x + last.w - first.x, last.y + last.h - first.y};
    }
    // Whether some piece of the veil lies over the screen point.
    bool Veiled(GameTutorialPopup& popup, Engine::Vec2 at) {
        std::vector<Engine::Image*> pieces;
        Testing::CollectComponents(*popup.veil, pieces);
        for (Engine::Image* piece : pieces) {
            const Engine::RectF r = piece->gameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
            if (at.x >= r.x && at.x <= r.x + r.w && at.y >= r.y && at.y <= r.y + r.h) return true;
        }
        return false;
    }
    void Press(Engine::Vec2 at, int framesHeld) {
        world->input().Queue({Engine::InputEventType::PointerDown, at});
        Step(framesHeld);
        world->input().Queue({Engine::InputEventType::PointerUp, at});
        Step();
    }
};

}  // namespace

// Each lesson on the board as dealt: play waits for it; the veil covers every cell but the ones
// the lesson lights (and the bars around the board); the hand stands on a lit cell, or drags a lit
// piece onto a lit neighbour.
TEST_F(Tutorials, EveryLessonLightsItsCellsAndTheHandShowsOneOfThem) {
    for (int level : Game::Popups::LevelTutorial::Levels()) {
        SCOPED_TRACE("level " + std::to_string(level));
        world = std::make_unique<Engine::World>();
        GameScene& game = OpenLevel(level);
        GameTutorialPopup* popup = Tutorial();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"GameTutorialPopUp"});
        EXPECT_FALSE(game.gameStarted);
        ASSERT_FALSE(popup->focus.empty()) << "the lesson found nothing of its own on the board";
        EXPECT_FALSE(popup->sentenceLines[0]->text.empty());
        Game::Common::GameBoard& board = *game.board;
        const int cells = board.Width() * board.Height();
        for (int cell = 0; cell < cells; ++cell) {
            const bool lit = std::binary_search(popup->focus.cells.begin(), popup->focus.cells.end(), cell);
            EXPECT_EQ(Veiled(*popup, CellOnScreen(game, cell)), !lit) << "cell " << cell;
        }
        // The whole screen, bars, scenery and edges included, is dim but for the lit cells.
        std::vector<Engine::RectF> litRects;
        for (int cell : popup->focus.cells) litRects.push_back(CellRect(game, cell));
        const Engine::RectF boardRect = BoardRect(game);
        int dimPoints = 0;
        for (float y = 2; y < 1280; y += 18)
            for (float x = 2; x < 720; x += 18) {
                bool inLit = false, nearLit = false;
                for (const Engine::RectF& r : litRects) {
                    inLit |= x > r.x + 2 && x < r.x + r.w - 2 && y > r.y + 2 && y < r.y + r.h - 2;
                    nearLit |= x >= r.x - 2 && x <= r.x + r.w + 2 && y >= r.y - 2 && y <= r.y + r.h + 2;
                }
                if (inLit) {
                    EXPECT_FALSE(Veiled(*popup, {x, y})) << x << "," << y;
                }
                if (!nearLit) {
                    EXPECT_TRUE(Veiled(*popup, {x, y})) << x << "," << y;
                    ++dimPoints;
                }
            }
        EXPECT_GT(dimPoints, 2000);
        // The sentence stands clear of the board, on the screen.
        const Engine::RectF panel = popup->sentencePanel->GetComponent<Engine::RectTransform>()->ScreenRect();
        const bool overBoard = panel.x < boardRect.x + boardRect.w && boardRect.x < panel.x + panel.w &&
                               panel.y < boardRect.y + boardRect.h && boardRect.y < panel.y + panel.h;
        EXPECT_FALSE(overBoard) << "sentence at y " << panel.y << ".." << panel.y + panel.h << ", board "
                                << boardRect.y << ".." << boardRect.y + boardRect.h;
        EXPECT_GE(panel.y, 0.0f);
        EXPECT_LE(panel.y + panel.h, 1280.0f - Core::AdvertiseManager::BANNER_HEIGHT)
            << "under the advert strip";
        ASSERT_TRUE(popup->hand->activeSelf());
        const auto& lit = popup->focus.cells;
        EXPECT_TRUE(std::binary_search(lit.begin(), lit.end(), popup->focus.handFrom));
        if (popup->focus.handTo >= 0) {
            const int w = board.Width();
            const int from = popup->focus.handFrom, to = popup->focus.handTo;
            EXPECT_EQ(std::abs(from % w - to % w) + std::abs(from / w - to / w), 1) << "neighbours";
        }
    }
}

// The swap a lesson's hand shows is one the board keeps, and it makes what the lesson is about;
// a deal without such a swap has the hand point at one of the lesson's jewels waiting on the board.
TEST_F(Tutorials, TheShownSwapMakesTheLessonsJewel) {
    struct Case {
        int level;
        std::vector<SpecialJewelKind> makes;  // any of these; empty: a plain match
        const char* waiting;                  // the piece pointed at when no swap makes one
    };
    const Case cases[] = {
        {1, {}, ""},
        {2, {SpecialJewelKind::Horizontal, SpecialJewelKind::Vertical}, "LineJewel"},
        {4, {SpecialJewelKind::Crash}, "CrashJewel"},
        {5, {SpecialJewelKind::FishBomb}, "FishBomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        world = std::make_unique<Engine::World>();
        GameScene& game = OpenLevel(c.level);
        GameTutorialPopup* popup = Tutorial();
        ASSERT_NE(popup, nullptr);
        if (popup->focus.handTo < 0) {
            const Game::Common::Tile* pointed = game.board->GetNewTileDirect(popup->focus.handFrom);
            ASSERT_NE(pointed, nullptr);
            EXPECT_EQ(pointed->ClassName(), c.waiting);
            continue;
        }
        const int from = popup->focus.handFrom, to = popup->focus.handTo;
        Press({360, 640}, 1);
        for (int i = 0; i < 120 && !(game.gameStarted && game.board->IsSettled() && !game.board->inputLocked);
             ++i)
            Step();
        ASSERT_TRUE(game.gameStarted);
        SpecialsMade made;
        game.board->trace = &made;
        const int moves = game.board->movesMade;
        Drag(CellOnScreen(game, from), CellOnScreen(game, to));
        RunSeconds(1.5f);
        game.board->trace = nullptr;
        EXPECT_EQ(game.board->movesMade, moves + 1) << "swap " << from << " to " << to;
        if (c.makes.empty()) continue;
        ASSERT_FALSE(made.kinds.empty());
        EXPECT_NE(std::find(c.makes.begin(), c.makes.end(), made.kinds.front()), c.makes.end());
    }
}

// One tap closes the lesson wherever it lands, and neither the board nor a button under it hears
// it: a quick tap, a tap within one frame and a long press, on a dark cell and on the pause button.
TEST_F(Tutorials, OneTapClosesTheLessonAndGoesNoFurther) {
    struct Tap {
        const char* where;
        int framesHeld;
    };
    const Tap taps[] = {{"cell", 1}, {"cell", 0}, {"cell", 40}, {"pause", 1}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(std::string(t.where) + " held " + std::to_string(t.framesHeld));
        world = std::make_unique<Engine::World>();
        GameScene& game = OpenLevel(1);
        GameTutorialPopup* popup = Tutorial();
        ASSERT_NE(popup, nullptr);
        Engine::Vec2 at{};
        if (std::string(t.where) == "cell") {
            int dark = 0;
            while (std::binary_search(popup->focus.cells.begin(), popup->focus.cells.end(), dark)) ++dark;
            at = CellOnScreen(game, dark);
        } else {
            Engine::GameObject* pause = world->Find("SettingsButton");
            ASSERT_NE(pause, nullptr);
            const Engine::RectF r = pause->GetComponent<Engine::RectTransform>()->ScreenRect();
            at = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        }
        const int moves = game.board->movesMade;
        Press(at, t.framesHeld);
        RunSeconds(2.0f);
        EXPECT_EQ(Tutorial(), nullptr);
        EXPECT_TRUE(game.gameStarted);
        EXPECT_TRUE(OpenPopupKeys().empty());
        EXPECT_EQ(game.board->selectedTile, nullptr);
        EXPECT_FALSE(game.board->selectInterface->activeSelf());
        EXPECT_EQ(game.board->movesMade, moves);
    }
}

// A level that brings nothing new starts as soon as its goals close.
TEST_F(Tutorials, ALevelWithNothingNewHasNoLesson) {
    GameScene& game = OpenLevel(3);
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_TRUE(game.gameStarted);
    for (int level : Game::Popups::LevelTutorial::Levels()) EXPECT_NE(level, 3);
}
