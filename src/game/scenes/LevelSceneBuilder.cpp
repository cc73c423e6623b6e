// The level map's layout: the scrolling sea with its path of levels between a top bar (stars, star
// box, ship's wheel, coins, settings) and a bottom bar (quit, achievements, play, studio page, no ads).
#include <string>

#include "core/SceneChanger.h"
#include "core/SceneServices.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/common/profile/Loader.h"
#include "game/popups/PopupTemplates.h"
#include "game/scenes/LevelScene.h"
#include "presentation/TweenButtonTrigger.h"
#include "services/NativeAdBinder.h"
#include "game/ui/LevelButton.h"
#include "game/ui/LevelMaker.h"
#include "game/ui/UIWrapScrollView.h"
#include "services/RewardedAdButton.h"

namespace Veldane::Game::Scenes {

using Core::UiKit;
using Engine::GameObject;
using Engine::Vec2;

namespace {

constexpr float kTopBar = 150.0f;
constexpr float kBottomBar = 200.0f;
constexpr float kCellWidth = 180.0f;
constexpr float kCellHeight = 260.0f;
constexpr int kPerLine = 4;

using Press = void (LevelScene::*)();

std::function<void()> Bind(const Engine::ComponentRef<LevelScene>& scene, Press press) {
    return [scene, press] {
        if (LevelScene* s = scene.get()) (s->*press)();
    };
}

// One cell of the recycling grid: the path dots toward the next level, then the level button.
GameObject& MakeLevelCell(Engine::World& world, GameObject& content, int slot,
                          const Engine::ComponentRef<LevelScene>& scene) {
    GameObject& cell =
        UiKit::MakeCentered(world, content, "Cell" + std::to_string(slot), {0, 0}, {kCellWidth, kCellHeight});
    std::array<Engine::RectTransform*, 6> dots{};
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i] = UiKit::MakeImage(world, cell, "Dot", "map_path_dot", {0, 0}, {22, 22})
                      .GetComponent<Engine::RectTransform>();

    GameObject& node = UiKit::MakeCentered(world, cell, "LevelButton", {0, 0}, {120, 120});
    node.SetActive(false);
    Engine::Image& face = UiKit::AddImage(node, "level_button_locked");
    auto& level = node.AddComponent<UI::LevelButton>();
    Engine::ComponentRef<UI::LevelButton> self(&level);
    Engine::Button& press = UiKit::AddButton(node, [self] {
        if (UI::LevelButton* b = self.get()) b->OnButtonPressed();
    });
    press.disabledTint = Engine::Color::White();  // the locked face already says it is locked

    GameObject& marker = UiKit::MakeCentered(world, node, "Marker", {6, 112}, {116, 116});
    UiKit::AddImage(marker, "map_ship").raycastTarget = false;
    world.tweens()
        .MoveLocal(marker.transform(), {6, 124}, 0.9f, Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetIgnoreTimeScale();

    auto label = [&](const char* name, Vec2 at, float size, Engine::Color color) {
        return UiKit::MakeLabel(world, node, name, "", at, {120, 60}, size, color, true)
            .GetComponent<Engine::Text>();
    };
    level.currentLevelText = label("CurrentText", {0, 4}, 50, Engine::Color::White());
    level.clearLevelText = label("ClearText", {0, 4}, 46, Engine::Color::White());
    // The number of a locked level sits on a dark tag, so it reads over clouds and sand as well.
    GameObject& lockedTag = UiKit::MakeCentered(world, node, "LockedText", {0, -70}, {66, 40});
    UiKit::AddImage(lockedTag, "panel_dark").raycastTarget = false;
    level.lockedLevelText = &UiKit::AddText(lockedTag, "", 28, UiKit::CREAM, true);
    const Vec2 starAt[3] = {{-40, -52}, {0, -62}, {40, -52}};
    Engine::Image* stars[3];
    for (int i = 0; i < 3; ++i)
        stars[i] =
            UiKit::MakeImage(world, node, "Star" + std::to_string(i + 1), "star_empty", starAt[i], {44, 44})
                .GetComponent<Engine::Image>();
    level.buttonImage = &face;
    level.star1 = stars[0];
    level.star2 = stars[1];
    level.star3 = stars[2];
    level.pressTrigger = &press;
    level.rectTm = node.GetComponent<Engine::RectTransform>();
    level.currentMarker = &marker;
    level.pathDots = dots;
    level.levelScene = scene;
    node.SetActive(true);
    return cell;
}

void BuildTopBar(Engine::World& world, GameObject& ui, LevelScene& scene,
                 const Engine::ComponentRef<LevelScene>& self) {
    GameObject& bar =
        UiKit::MakeRect(world, ui, "TopBar", {0, 1}, {1, 1}, {0, 10}, {16, kTopBar + 10}, {0.5f, 1});
    UiKit::AddImage(bar, "panel_hud");  // takes presses, so none fall through to the map
    const float y = -(kTopBar + 10) * 0.5f - 5.0f;
    // Everything on the bar hangs from its top edge.
    auto at = [&](GameObject& parent, const char* name, Vec2 p, Vec2 size) -> GameObject& {
        return UiKit::MakeRect(world, parent, name, {0.5f, 1}, {0.5f, 1}, p, size);
    };
    auto icon = [&](GameObject& parent, const char* name, const char* sprite, Vec2 p, Vec2 size,
                    Press press) -> GameObject& {
        GameObject& o = at(parent, name, p, size);
        UiKit::AddImage(o, sprite);
        UiKit::AddButton(o, Bind(self, press));
        return o;
    };

    GameObject& starPill = at(bar, "StarCounter", {-180, y}, {150, 58});
    UiKit::AddImage(starPill, "panel_dark").raycastTarget = false;
    scene.starCountText =
        UiKit::MakeLabel(world, starPill, "Count", "0/0", {16, 0}, {120, 50}, 30, UiKit::CREAM, true)
            .GetComponent<Engine::Text>();
    scene.disabledStarBox = &icon(bar, "StarBoxClosed", "star_box_closed", {-292, y}, {116, 102},
                                  &LevelScene::OnStarBoxButtonPressed);
    scene.enabledStarBox = &icon(bar, "StarBoxOpen", "star_box_open", {-292, y}, {116, 102},
                                 &LevelScene::OnStarBoxButtonPressed);
    // Under the chest, on a dark tag that reads over the sea, clear of the screen's edge.
    GameObject& hint = at(bar, "StarBoxHint", {-238, y - 92}, {228, 50});
    UiKit::AddImage(hint, "panel_dark").raycastTarget = false;
    scene.starBoxHint =
        UiKit::MakeLabel(world, hint, "Text", "", {0, 0}, {212, 44}, 30, UiKit::GOLD, true).GetComponent<Engine::Text>();
    scene.starBoxHint->raycastTarget = false;
    hint.SetActive(false);

    GameObject& wheel = at(bar, "ShipsWheel", {-58, y}, {96, 96});
    UiKit::AddImage(wheel, "ships_wheel").raycastTarget = false;
    scene.steeringTm = &wheel;

    GameObject& coinPill =
        icon(bar, "CoinBar", "panel_dark", {104, y}, {164, 58}, &LevelScene::OnCoinBarPressed);
    UiKit::MakeImage(world, coinPill, "Coin", "coin", {-76, 0}, {56, 56});
    scene.coinCountText =
        // Wide enough that nine digits still read, shrunk between the coin and the plus.
        UiKit::MakeLabel(world, coinPill, "Count", "0", {4, 0}, {124, 50}, 30, UiKit::CREAM, true)
            .GetComponent<Engine::Text>();
    UiKit::MakeImage(world, coinPill, "Plus", "button_plus", {76, 0}, {44, 44});

    icon(bar, "SocialButton", "button_social", {232, y}, {84, 84}, &LevelScene::OnSocialButtonPressed);
    icon(bar, "SettingsButton", "button_settings", {316, y}, {84, 84}, &LevelScene::OnSettingsButtonPressed);
}

// Coins for a video, with the cool-down shown in its place.
void BuildVideoOffer(Engine::World& world, GameObject& bar, LevelScene& scene, Vec2 at) {
    GameObject& offer = UiKit::MakeRect(world, bar, "RewardedAdButton", {0.5f, 0}, {0.5f, 0}, at, {92, 92});
    offer.SetActive(false);
    auto& rewarded = offer.AddComponent<Core::RewardedAdButton>();
    Engine::ComponentRef<Core::RewardedAdButton> self(&rewarded);
    GameObject& face = UiKit::MakeIconButton(world, offer, "Offer", "button_video", {0, 0}, {92, 92}, [self] {
        if (Core::RewardedAdButton* b = self.get()) b->ShowRewardedAd();
    });
    UiKit::MakeImage(world, face, "Coin", "coin", {28, -30}, {42, 42});
    GameObject& cool = UiKit::MakeCentered(world, offer, "Cooling", {0, 0}, {110, 56});
    UiKit::AddImage(cool, "panel_dark").raycastTarget = false;
    rewarded.coolText = UiKit::MakeLabel(world, cool, "Time", "", {0, 0}, {120, 50}, 28, UiKit::CREAM, true)
                            .GetComponent<Engine::Text>();
    rewarded.adButton = &face;
    rewarded.adCool = &cool;
    rewarded.tweenBtnTrigger = face.GetComponent<Engine::Button>();
    rewarded.scene = &scene;
    scene.rewardedAdButton = &offer;
}

void BuildBottomBar(Engine::World& world, GameObject& ui, LevelScene& scene,
                    const Engine::ComponentRef<LevelScene>& self) {
    GameObject& bar =
        UiKit::MakeRect(world, ui, "BottomBar", {0, 0}, {1, 0}, {0, -10}, {16, kBottomBar + 10}, {0.5f, 0});
    UiKit::AddImage(bar, "panel_hud");
    const float y = (kBottomBar + 10) * 0.5f + 5.0f;
    auto button = [&](const char* name, const char* sprite, float x, Press press) {
        GameObject& b = UiKit::MakeIconButton(world, bar, name, sprite, {x, y}, {88, 88}, Bind(self, press));
        b.GetComponent<Engine::RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0});
        return &b;
    };
    button("QuitButton", "button_quit", -310, &LevelScene::OnQuitButtonPressed);
    GameObject* achieve =
        button("AchieveButton", "button_achievements", -215, &LevelScene::OnAchieveButtonPressed);
    scene.loginImage = achieve->GetComponent<Engine::Image>();
    scene.googleImg = "button_achievements";
    scene.gameCenterImg = "button_achievements";
    // Removing the adverts is sold in the shop.
    scene.noAdsButton = button("NoAdsButton", "button_no_ads", 310, &LevelScene::OnCoinBarPressed);
    scene.noAdsButton->AddComponent<Core::AdFreeButton>();  // an offer to remove adverts goes once they are
    BuildVideoOffer(world, bar, scene, {215, y});

    GameObject& play =
        UiKit::MakeTextButton(world, bar, "PlayButton", "button_green", "Level 1", {0, y}, {260, 116},
                              Bind(self, &LevelScene::OnGameStartButtonPressed), 46);
    play.GetComponent<Engine::RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0});
    scene.nextLevelText = play.GetComponentInChildren<Engine::Text>();
    Presentation::TweenButtonTrigger::AddMotion(play, true);  // the next level, breathing
}

}  // namespace

void LevelScene::BuildScene(Engine::World& world) {
    world.CreateObject("Loader").AddComponent<Common::Loader>();
    Core::SceneServices::Ensure(world);
    Popups::RegisterPopupTemplates(world);
    UI::LevelMaker::RegisterTemplates(world);
    Core::SceneCanvas canvas = BaseScene::BuildSceneCanvas(world);
    GameObject& ui = *canvas.content;

    GameObject& controller = world.CreateObject("LevelScene");
    controller.SetActive(false);
    LevelScene& scene = controller.AddComponent<LevelScene>();
    scene.Attach(canvas);
    Engine::ComponentRef<LevelScene> self(&scene);

    // The map: a viewport between the bars that scrolls the content with the sea and the levels.
    GameObject& view = UiKit::MakeRect(world, ui, "Map", {0, 0}, {1, 1}, {0, (kBottomBar - kTopBar) * 0.5f},
                                       {0, -(kTopBar + kBottomBar)});
    view.SetActive(false);
    UiKit::AddImage(view, "", UiKit::SEA);  // the press target under the sea art, so a drag anywhere scrolls
    GameObject& contentObject =
        UiKit::MakeRect(world, view, "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {720, 0}, {0.5f, 1});
    GameObject& art = UiKit::MakeStretch(world, contentObject, "MapArt");
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    scroll.content = contentObject.GetComponent<Engine::RectTransform>();
    scroll.horizontal = false;
    scroll.vertical = true;
    scroll.movementType = Engine::MovementType::Elastic;
    auto& list = view.AddComponent<UI::UIWrapScrollView>();
    list.scrollRect = &scroll;
    list.content = scroll.content.get();
    list.maxPerLine = kPerLine;
    list.cellWidth = kCellWidth;
    list.cellHeight = kCellHeight;
    list.addContentY = 420.0f;
    list.topPadding = 70.0f;  // the ship over a first-row level stays in view
    const int rows = static_cast<int>((1280.0f - kTopBar - kBottomBar) / kCellHeight) + 3;
    for (int slot = 0; slot < rows * kPerLine; ++slot)
        list.children.push_back(
            MakeLevelCell(world, contentObject, slot, self).GetComponent<Engine::RectTransform>());
    auto& maker = view.AddComponent<UI::LevelMaker>();
    maker.content = scroll.content.get();
    maker.wrapScrollView = &list;
    maker.scrollRect = &scroll;
    maker.mapArt = &art;
    maker.maxPerLine = kPerLine;
    scene.levelMaker = &maker;
    scene.levelList = &list;

    BuildTopBar(world, ui, scene, self);
    BuildBottomBar(world, ui, scene, self);

    view.SetActive(true);
    controller.SetActive(true);
    Core::SceneChanger::CreateReveal(world, *canvas.root);
}

}  // namespace Veldane::Game::Scenes
