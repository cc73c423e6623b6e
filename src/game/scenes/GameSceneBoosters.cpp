// Booster mode in the level scene: a booster button arms it, the overlay names the booster while
// it waits for a target, and the board's answer to the next touch ends it.
#include <string>

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/BuyBoosterButton.h"
#include "game/ui/GameUiBuilder.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Game::Scenes {

using Common::BoosterType;
using Core::UiKit;
using Engine::GameObject;

namespace {
constexpr float kOverlayFadeSeconds = 0.2f;
constexpr float kTextWidth = 670.0f;
}  // namespace

const char* GameScene::BoosterTitle(BoosterType type) {
    switch (type) {
        case BoosterType::Lollipop:
            return "Hook";
        case BoosterType::Bomb:
            return "Cross Bomb";
        case BoosterType::ColorBomb:
            return "Rainbow Bomb";
        case BoosterType::Switch:
            break;
    }
    return "";
}

const char* GameScene::BoosterDescription(BoosterType type) {
    switch (type) {
        case BoosterType::Lollipop:
            return "The Hook can remove a block.";
        case BoosterType::Bomb:
            return "The Cross Bomb will remove the blocks on the line you choose.";
        case BoosterType::ColorBomb:
            return "The Rainbow Bomb will remove all the blocks of the color you chosen form the field.";
        case BoosterType::Switch:
            break;
    }
    return "";
}

void GameScene::SplitLines(const std::string& text, size_t maxChars, std::string& first, std::string& second) {
    first = text;
    second.clear();
    if (text.size() <= maxChars) return;
    // The space nearest the middle, so the two lines come out about as long.
    const size_t middle = text.size() / 2;
    size_t best = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') continue;
        if (best == std::string::npos ||
            (i > middle ? i - middle : middle - i) < (best > middle ? best - middle : middle - best))
            best = i;
    }
    if (best == std::string::npos) return;
    first = text.substr(0, best);
    second = text.substr(best + 1);
}

void GameScene::EnableBoosterMode(UI::BuyBoosterButton* button) {
    if (!board || board->inputLocked || !button) return;
    currentBoosterButton = button;
    boosterMode = true;
    FadeInInGameBoosterOverlay();
    board->OnBoosterModeEnabled();
    const BoosterType type = button->boosterType;
    if (type == BoosterType::Switch) return;  // no words for it: the overlay keeps what it showed
    std::string first, second;
    SplitLines(BoosterDescription(type), 40, first, second);
    if (ingameBoosterTitleText) ingameBoosterTitleText->text = BoosterTitle(type);
    if (ingameBoosterText) ingameBoosterText->text = first;
    if (ingameBoosterText2) ingameBoosterText2->text = second;
    if (ingameBoosterIcon) ingameBoosterIcon->sprite = UI::BuyBoosterButton::IconSprite(type);
}

void GameScene::DisableBoosterMode() {
    const bool wasOn = boosterMode;
    boosterMode = false;
    currentBoosterButton = nullptr;
    if (!wasOn) return;
    FadeOutInGameBoosterOverlay();
    if (board) board->OnBoosterModeDisabled();
}

void GameScene::FadeInInGameBoosterOverlay() {
    if (!ingameBoosterCanvasGroup) return;
    GameObject& overlay = ingameBoosterCanvasGroup->gameObject();
    world().tweens().KillTweensOf(overlay);
    overlay.SetActive(true);
    ingameBoosterCanvasGroup->blocksRaycasts = true;
    // The booster's words take the screen's attention; the banner steps aside meanwhile.
    if (auto* ads = Core::AdvertiseManager::instance) ads->HideBanner(false);
    world().tweens().Fade(*ingameBoosterCanvasGroup, overlay, 1.0f, kOverlayFadeSeconds);
}

void GameScene::FadeOutInGameBoosterOverlay() {
    if (!ingameBoosterCanvasGroup) return;
    GameObject& overlay = ingameBoosterCanvasGroup->gameObject();
    world().tweens().KillTweensOf(overlay);
    // Not blocking at once: the board under it is the player's again.
    ingameBoosterCanvasGroup->blocksRaycasts = false;
    Core::AdvertiseManager::StartBanner();
    Engine::CanvasGroup* group = ingameBoosterCanvasGroup;
    world().tweens().Fade(*group, overlay, 0.0f, kOverlayFadeSeconds).OnComplete([group] {
        if (group->alpha <= 0.0f) group->gameObject().SetActive(false);
    });
}

void GameScene::SetBoosterBarData(const Common::Level& levelRecord) {
    if (boosterBar) boosterBar->SetData(levelRecord);
}

UI::BuyBoosterButton* GameScene::BoosterButton(BoosterType type) const {
    return boosterBar ? boosterBar->ButtonFor(static_cast<int>(type)) : nullptr;
}

void GameScene::BuildBoosterUi(Engine::World& world, GameObject& content) {
    // Under the board, between the free-booster button in the left corner and the mascot on the
    // right, clear of the banner along the bottom edge.
    boosterBar = &UI::BoosterBar::Build(world, content, *this, -4.0f, 84.0f);

    GameObject& overlay = UiKit::MakeStretch(world, content, "InGameBoosterOverlay");
    auto& group = overlay.AddComponent<Engine::CanvasGroup>();
    group.alpha = 0.0f;
    // Over the whole screen it catches every press meant for the HUD or the bar, so the only
    // things a touch can do while a booster waits are pick a target or cancel it.
    UiKit::AddImage(overlay, "", Engine::Color{0.0f, 0.0f, 0.0f, 0.0f});

    const float hudHeight = UI::GameUiBuilder::HUD_HEIGHT;
    GameObject& panel = UiKit::MakeRect(world, overlay, "Panel", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -4.0f},
                                        {-12.0f, hudHeight - 4.0f}, {0.5f, 1.0f});
    UiKit::AddImage(panel, "panel_hud").raycastTarget = false;
    // The booster's picture and name on the first row, its words across the panel below.
    GameObject& slot = UiKit::MakeRect(world, panel, "IconSlot", {0.0f, 0.5f}, {0.0f, 0.5f}, {96.0f, 52.0f},
                                       {128.0f, 128.0f});
    UiKit::AddImage(slot, "booster_slot").raycastTarget = false;
    Engine::Image& icon = UiKit::AddImage(UiKit::MakeCentered(world, slot, "Icon", {0, 2}, {100, 100}), "");
    icon.raycastTarget = false;
    ingameBoosterIcon = &icon;

    auto label = [&](const char* name, Engine::Vec2 at, float width, float size, Engine::Color color,
                     Engine::TextAlign align) -> Engine::Text& {
        GameObject& o = UiKit::MakeCentered(world, panel, name, at, {width, size * 1.3f});
        Engine::Text& text = UiKit::AddText(o, "", size, color, true, align);
        text.raycastTarget = false;
        return text;
    };
    ingameBoosterTitleText = &label("Title", {90.0f, 52.0f}, 460.0f, 56.0f, UiKit::GOLD, Engine::TextAlign::Left);
    ingameBoosterText = &label("Text", {0.0f, -44.0f}, kTextWidth, 28.0f, UiKit::CREAM, Engine::TextAlign::Center);
    ingameBoosterText2 = &label("Text2", {0.0f, -84.0f}, kTextWidth, 28.0f, UiKit::CREAM, Engine::TextAlign::Center);

    // Under the board, over the bar: what to do now.
    GameObject& hint = UiKit::MakeRect(world, overlay, "Hint", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 100.0f},
                                       {660.0f, 112.0f});
    UiKit::AddImage(hint, "panel_ribbon").raycastTarget = false;
    UiKit::MakeLabel(world, hint, "Text", "Tap a piece - tap elsewhere to cancel", {0, 6}, {600, 50}, 32,
                     UiKit::CREAM, true)
        .GetComponent<Engine::Text>()
        ->raycastTarget = false;

    ingameBoosterCanvasGroup = &group;
    overlay.SetActive(false);
}

}  // namespace Veldane::Game::Scenes
