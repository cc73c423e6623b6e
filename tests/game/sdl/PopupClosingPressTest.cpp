// The press that closes a popup, made with the mouse in a real window: it ends with the popup and
// never reaches the board or a button that the popup covered.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/sdl/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/Loader.h"
#include "game/common/tiles/Tile.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneFixture.h"
#include "game/ui/LevelButton.h"

using namespace Veldane;
using Game::Scenes::GameScene;
using Game::Scenes::LevelScene;

namespace {

constexpr int kWindowWidth = 360;  // half the canvas: a canvas pixel is half a window point
constexpr int kWindowHeight = 640;

// What the mouse does, in canvas pixels, as SDL reports it to the window.
void PushButton(Engine::Vec2 canvas, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(canvas.x * kWindowWidth / 720.0f);
    e.button.y = static_cast<int>(canvas.y * kWindowHeight / 1280.0f);
    SDL_PushEvent(&e);
}

Engine::Vec2 CentreOf(Engine::GameObject& o) {
    const Engine::RectF r = o.GetComponent<Engine::RectTransform>()->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// The game's scenes in an offscreen window on a fixed 60 Hz clock; `at[f]` runs before frame f.
class PopupClosingPress : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Fresh();
    }
    // A new game in a new world; the profile stays.
    void Fresh() {
        at.clear();
        every = nullptr;
        world.reset();
        world = std::make_unique<Engine::World>();
        Game::Scenes::RegisterGameScenes(*world);
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
    }
    void Run(int frames) {
        Engine::Sdl::WindowOptions options;
        options.width = kWindowWidth;
        options.height = kWindowHeight;
        options.frames = frames;
        options.fixedStep = 1.0f / 60.0f;
        options.renderer = "software";
        options.preloadSprites = Engine::Sdl::WindowOptions::Preload::None;
        int frame = 0;
        options.onFrame = [this, &frame](Engine::World&) {
            if (auto it = at.find(frame); it != at.end()) it->second();
            if (every) every(frame);
            ++frame;
        };
        const int result = Engine::Sdl::RunWindow(*world, options);
        if (result == Engine::Sdl::WINDOW_UNAVAILABLE) GTEST_SKIP() << "no window can open here";
        ASSERT_EQ(result, 0);
    }
    std::map<int, std::function<void()>> at;
    std::function<void(int)> every;  // before each frame, after `at`
};

// Play on the goals popup, pressed where a jewel lies under it: quickly, within one frame, held
// long, just before the popup would close by itself, and held on while it does. Play starts and
// nothing is picked; a press on that jewel afterwards picks it, so the window's presses do reach
// the board.
TEST_F(PopupClosingPress, PlayOnTheGoalsNeverPicksTheJewelUnderIt) {
    struct Press {
        int frame;  // the popup opens about 0.3 s in and closes itself at 2.4 s
        int held;   // frames from down to up; 0: both in the same frame
    };
    const Press presses[] = {{60, 0}, {60, 1}, {60, 40}, {150, 2}, {150, 60}};
    for (const Press& p : presses) {
        SCOPED_TRACE(std::to_string(p.frame) + "/" + std::to_string(p.held));
        Fresh();
        manager().lastSelectedLevel = 3;  // a level with no lesson: play starts as the goals close
        world->LoadScene(Define::SceneName::GAME);
        GameScene* scene = nullptr;
        Engine::Vec2 play{};
        int under = -1;
        bool pickedWhilePlaying = false, selectedAfterClose = true, startedAfterClose = false;
        at[p.frame] = [&] {
            scene = Scene<GameScene>();
            ASSERT_NE(scene, nullptr);
            Engine::GameObject* button = world->Find("PlayButton");
            ASSERT_NE(button, nullptr);
            play = CentreOf(*button);
            ASSERT_TRUE(scene->board->GetTileIndexAtWorld(scene->tileCamera.ScreenToWorld(play), under));
            PushButton(play, true);
            if (p.held == 0) PushButton(play, false);
        };
        if (p.held > 0) at[p.frame + p.held] = [&] { PushButton(play, false); };
        const int settled = p.frame + p.held + 90;  // the popup and its overlay are gone
        at[settled] = [&] {
            if (!scene) return;
            startedAfterClose = scene->gameStarted;
            selectedAfterClose = scene->board->selectedTile || scene->board->selectInterface->activeSelf();
            PushButton(play, true);  // the same place, now on the board
        };
        at[settled + 2] = [&] {
            if (!scene) return;
            pickedWhilePlaying = scene->board->selectedTile != nullptr &&
                                 scene->board->selectedTile == scene->board->newTiles[static_cast<size_t>(under)];
            PushButton(play, false);
        };
        Run(settled + 4);
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_TRUE(startedAfterClose);
        EXPECT_FALSE(selectedAfterClose) << "the press that closed the goals picked a jewel";
        EXPECT_TRUE(pickedWhilePlaying) << "a press on the board in play picks the jewel";
    }
}

// The first level's lesson closes with a tap anywhere, made here over a jewel: the lesson goes and
// play starts with nothing picked; the next press there picks the jewel.
TEST_F(PopupClosingPress, TheTapThatClosesALessonNeverPicksTheJewelUnderIt) {
    manager().lastSelectedLevel = 1;
    world->LoadScene(Define::SceneName::GAME);
    GameScene* scene = nullptr;
    Engine::Vec2 tap{};
    int under = -1, tappedAt = -1;
    bool lessonShown = false, selectedAfterClose = true, startedAfterClose = false, picked = false;
    at[60] = [&] {  // Play on the goals, which hands over to the lesson
        scene = Scene<GameScene>();
        ASSERT_NE(scene, nullptr);
        Engine::GameObject* play = world->Find("PlayButton");
        ASSERT_NE(play, nullptr);
        PushButton(CentreOf(*play), true);
        PushButton(CentreOf(*play), false);
    };
    every = [&](int frame) {
        if (!scene || frame < 61) return;
        if (tappedAt < 0 && OpenPopupKeys() == std::vector<std::string>{"GameTutorialPopUp"} && frame > 120) {
            lessonShown = true;
            // A jewel away from the sentence, in the board's second row.
            tap = scene->tileCamera.WorldToScreen(scene->board->GetTilePosition(3, 1));
            ASSERT_TRUE(scene->board->GetTileIndexAtWorld(scene->tileCamera.ScreenToWorld(tap), under));
            PushButton(tap, true);
            tappedAt = frame;
        } else if (tappedAt >= 0 && frame == tappedAt + 2) {
            PushButton(tap, false);
        } else if (tappedAt >= 0 && frame == tappedAt + 90) {
            startedAfterClose = scene->gameStarted;
            selectedAfterClose = scene->board->selectedTile || scene->board->selectInterface->activeSelf();
            PushButton(tap, true);
        } else if (tappedAt >= 0 && frame == tappedAt + 92) {
            picked = scene->board->selectedTile == scene->board->newTiles[static_cast<size_t>(under)];
            PushButton(tap, false);
        }
    };
    Run(420);
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(lessonShown) << "level 1 opens its lesson after the goals";
    ASSERT_LT(tappedAt + 92, 420);
    EXPECT_TRUE(startedAfterClose);
    EXPECT_FALSE(selectedAfterClose) << "the tap that closed the lesson picked a jewel";
    EXPECT_TRUE(picked) << "a press on the board in play picks the jewel";
}

// On the map the daily gift opens over the level buttons; its Get button closes it. The level
// button under Get is not pressed by that click (no level starts), but is by the next one.
TEST_F(PopupClosingPress, GetOnTheDailyGiftNeverStartsTheLevelUnderIt) {
    constexpr int kNext = 10;
    Core::ProtectedSettingsStore::SetInt("next_level", kNext);  // every button in view can be played
    world->LoadScene(Define::SceneName::LEVEL);
    LevelScene* map = nullptr;
    Engine::Vec2 get{};
    int levelBeneath = 0, levelUnder = 0;
    bool giftShown = false, giftClosed = false, startedByGet = true, startedAfter = false;
    at[90] = [&] {
        map = Scene<LevelScene>();
        ASSERT_NE(map, nullptr);
        giftShown = OpenPopupKeys() == std::vector<std::string>{"DailyGiftPopUp"};
        Engine::GameObject* button = world->Find("GetButton");
        ASSERT_NE(button, nullptr);
        // A point of Get with a playable level button beneath it.
        const Engine::RectF g = button->GetComponent<Engine::RectTransform>()->ScreenRect();
        for (Game::UI::LevelButton* level : All<Game::UI::LevelButton>()) {
            if (!level->gameObject().activeInHierarchy() || !level->rectTm || level->numLevel >= kNext) continue;
            const Engine::RectF r = level->rectTm->ScreenRect();
            const float x0 = std::max(g.x, r.x), x1 = std::min(g.x + g.w, r.x + r.w);
            const float y0 = std::max(g.y, r.y), y1 = std::min(g.y + g.h, r.y + r.h);
            if (x1 - x0 < 8.0f || y1 - y0 < 8.0f) continue;
            get = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
            levelBeneath = level->numLevel;
            break;
        }
        ASSERT_GT(levelBeneath, 0) << "no level button lies under Get";
        PushButton(get, true);
    };
    at[92] = [&] { PushButton(get, false); };
    at[180] = [&] {
        if (!map) return;
        giftClosed = OpenPopupKeys().empty();
        startedByGet = map->isLevelButtonPressed();
        // What lies under Get now that the gift has gone: one of the map's level buttons.
        Engine::GameObject* hit = Engine::EventSystem::current(*world)->RaycastTop(get);
        for (Engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (auto* level = t->gameObject().GetComponent<Game::UI::LevelButton>()) {
                levelUnder = level->numLevel;
                break;
            }
        PushButton(get, true);
    };
    at[182] = [&] { PushButton(get, false); };
    at[184] = [&] { startedAfter = map && map->isLevelButtonPressed(); };
    Run(186);
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(giftShown);
    EXPECT_TRUE(giftClosed);
    EXPECT_FALSE(startedByGet) << "the click on Get started a level";
    ASSERT_EQ(levelUnder, levelBeneath) << "the press lands on that level once the gift has gone";
    ASSERT_LT(levelUnder, kNext) << "a level that can be played";
    EXPECT_TRUE(startedAfter) << "a click on level " << levelUnder << " starts it";
    EXPECT_EQ(manager().lastSelectedLevel, levelUnder);
}

}  // namespace
