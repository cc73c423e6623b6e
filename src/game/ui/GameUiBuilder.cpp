/*
 * Builds the HUD's object tree in code and returns the GameUi whose links point into it. Build
 * makes the HUD panel first, then fills it row by row: home button, level and score, then moves
 * and goals, then the score bar. The turn banners hang from `parent` beside the HUD, not inside
 * it, and start inactive. The helpers above Build each make one kind of piece and hand back a
 * reference, which Build stores in GameUi or ProgressBar so that later updates can reach it.
 * Texts, goals and scores get only placeholder values here.
 */
#include "game/ui/GameUiBuilder.h"

#include <string>

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/GameUi.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/ProgressStar.h"

namespace Veldane::Game::UI {

using Core::UiKit;
using Engine::GameObject;
using Engine::Vec2;

namespace {

// Anchors are fractions of the parent's rectangle with y pointing up, so 1.0 is the top edge.
// Offsets down from it are therefore negative, which is why the row constants below are used as
// -kRow.
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kTopCentre{0.5f, 1.0f};

// Rows of the HUD, in canvas units down from its top edge.
constexpr float kRowTop = 50.0f;     // home button, level, score
constexpr float kRowGoals = 158.0f;  // moves and goals
constexpr float kRowBar = 246.0f;    // score bar
// Used as the margin on both sides: Build takes it twice from the HUD's width to get the bar's
// width.
constexpr float kBarLeft = 46.0f;
constexpr float kBarHeight = 34.0f;

// One point serves as both anchors, so `size` is the label's real size and does not stretch with
// the parent.
Engine::Text& Label(Engine::World& world, GameObject& parent, const std::string& name,
                    const std::string& text, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
                    Engine::Color color, bool outline, Engine::TextAlign align = Engine::TextAlign::Center) {
    GameObject& o = UiKit::MakeRect(world, parent, name, anchor, anchor, position, size);
    return UiKit::AddText(o, text, fontSize, color, outline, align);
}

// `at` is only a starting place. The builder knows no score thresholds, so MakeScoreBar gives all
// three stars the same point.
ProgressStar& MakeStarMark(Engine::World& world, GameObject& parent, int number, Vec2 at) {
    GameObject& o =
        UiKit::MakeRect(world, parent, "Star" + std::to_string(number), kTopLeft, kTopLeft, at, {48, 48});
    o.SetActive(false);  // links first, then the star wakes up dim
    Engine::Image& image = UiKit::AddImage(o, "score_bar_star_off");
    image.raycastTarget = false;
    o.AddComponent<Engine::Animator>().SetController(ProgressStar::PopController());
    ProgressStar& star = o.AddComponent<ProgressStar>();
    star.image = &image;
    o.SetActive(true);
    return star;
}

// The pivot (0, 0.5) puts the middle of the bar's left edge on its position, so x is where the bar
// begins and not its centre. ProgressBar goes on the HUD object while the slider sits on the bar,
// and the two are joined only through the links set below.
ProgressBar& MakeScoreBar(Engine::World& world, GameObject& hud, float width) {
    GameObject& bar = UiKit::MakeRect(world, hud, "ScoreBar", kTopLeft, kTopLeft, {kBarLeft, -kRowBar},
                                      {width, kBarHeight}, {0.0f, 0.5f});
    UiKit::AddImage(bar, "score_bar_frame").raycastTarget = false;
    auto& slider = bar.AddComponent<Engine::Slider>();
    slider.interactable = false;  // it shows the score; the player never drags it
    GameObject& fill = UiKit::MakeStretch(world, bar, "Fill");
    Engine::Image& fillImage = UiKit::AddImage(fill, "score_bar_fill");
    fillImage.type = Engine::ImageType::Filled;  // clipped, so its rounded ends never squash
    fillImage.fillAmount = 0.0f;
    fillImage.raycastTarget = false;

    ProgressBar& progress = hud.AddComponent<ProgressBar>();
    progress.progressBarSlider = &slider;
    progress.fillImage = &fillImage;
    progress.progressBarRectTm = bar.GetComponent<Engine::RectTransform>();
    // The same point as the bar's pivot, so the stars start exactly on its left end. They are
    // children of the HUD like the bar itself, which lets both use the same coordinates.
    const Vec2 barLeft{kBarLeft, -kRowBar};
    progress.star1Image = &MakeStarMark(world, hud, 1, barLeft);
    progress.star2Image = &MakeStarMark(world, hud, 2, barLeft);
    progress.star3Image = &MakeStarMark(world, hud, 3, barLeft);
    return progress;
}

// `y` counts down from the top of `parent`. The banner comes back inactive, so whatever the caller
// adds to it stays hidden until the banner is switched on.
GameObject& MakeBanner(Engine::World& world, GameObject& parent, const std::string& name, float y) {
    GameObject& banner =
        UiKit::MakeRect(world, parent, name, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -y}, {600, 130});
    auto& group = banner.AddComponent<Engine::CanvasGroup>();
    group.blocksRaycasts = false;  // the board under it keeps its input
    group.interactable = false;
    banner.SetActive(false);
    return banner;
}

}  // namespace

// Both callbacks are taken by value and moved into their buttons. The returned GameUi is a
// component of the HUD object, so the reference is good only as long as that object lives.
GameUi& GameUiBuilder::Build(Engine::World& world, GameObject& parent, std::function<void()> onHome,
                             std::function<void()> onPause) {
    // The anchors span the parent's top edge, so a width of -12 means 12 units narrower than the
    // parent, 6 on each side. The HUD starts 4 units down and is 284 - 4 = 280 high, so its lower
    // edge lies exactly at HUD_HEIGHT.
    GameObject& hud = UiKit::MakeRect(world, parent, "GameUi", {0, 1}, {1, 1}, {0, -4},
                                      {-12, HUD_HEIGHT - 4.0f}, {0.5f, 1.0f});
    UiKit::AddImage(hud, "panel_hud");
    // Takes the canvas to be 720 units wide. The HUD itself stretches, but the goal panel and the
    // score bar get fixed widths from this 708, so a different canvas width needs a change here.
    const float hudWidth = 720.0f - 12.0f;
    GameUi& ui = hud.AddComponent<GameUi>();

    GameObject& home =
        UiKit::MakeRect(world, hud, "HomeButton", kTopLeft, kTopLeft, {56, -kRowTop}, {82, 82});
    UiKit::AddImage(home, "button_home");
    UiKit::AddButton(home, std::move(onHome));

    ui.levelText =
        &Label(world, hud, "Level", "Level", kTopCentre, {0, -kRowTop}, {280, 60}, 46, UiKit::CREAM, true);

    // The score makes room for the pause button in the corner when there is one.
    const float scoreX = onPause ? -172.0f : -100.0f;
    // With the pause button, a 150 wide text centred at -172 ends at -97, just where the 82 wide
    // button centred at -56 begins.
    Label(world, hud, "ScoreCaption", "SCORE", kTopRight, {scoreX, -kRowTop + 20}, {150, 28}, 24, UiKit::GOLD,
          true);
    ui.scoreText = &Label(world, hud, "Score", "0", kTopRight, {scoreX, -kRowTop - 14}, {150, 46}, 40,
                          UiKit::CREAM, true);
    // This must come after scoreX is chosen: once onPause has been moved into the button, testing
    // it no longer tells whether a callback was given.
    if (onPause) {
        GameObject& pause =
            UiKit::MakeRect(world, hud, "SettingsButton", kTopRight, kTopRight, {-56, -kRowTop}, {82, 82});
        UiKit::AddImage(pause, "button_settings");
        UiKit::AddButton(pause, std::move(onPause));
    }

    GameObject& moves =
        UiKit::MakeRect(world, hud, "Moves", kTopLeft, kTopLeft, {86, -kRowGoals}, {136, 136});
    UiKit::AddImage(moves, "panel_moves").raycastTarget = false;
    Label(world, moves, "MovesCaption", "MOVES", {0.5f, 0.5f}, {0, 38}, {120, 28}, 24, UiKit::GOLD, true);
    ui.limitText =
        &Label(world, moves, "Limit", "0", {0.5f, 0.5f}, {0, -10}, {124, 70}, 62, UiKit::CREAM, true);

    // The goal panel fills the rest of the row right of the moves.
    const float panelLeft = 166.0f;
    // 708 - 166 - 14 = 528. The position below is the panel's centre, 166 + 264 = 430, which
    // leaves 12 units between it and the moves panel ending at 86 + 68 = 154.
    const float panelWidth = hudWidth - panelLeft - 14.0f;
    GameObject& panel = UiKit::MakeRect(world, hud, "GoalPanel", kTopLeft, kTopLeft,
                                        {panelLeft + panelWidth * 0.5f, -kRowGoals}, {panelWidth, 134});
    UiKit::AddImage(panel, "panel_dark").raycastTarget = false;
    ui.goalGroup = &UiKit::MakeStretch(world, panel, "Goals", 8.0f);
    // Four elements of this width with the default gap need 4 * 118 + 3 * 10 = 502 units, which
    // fits the 528 wide panel.
    ui.goalTemplate = {118, 140};
    ui.goalSummaryText = &Label(world, panel, "GoalSummary", "", {0.5f, 0.5f}, {0, 0}, {panelWidth - 30, 60},
                                36, UiKit::CREAM, true);
    // The summary and its tick start hidden, as they are for levels whose goals count objects.
    ui.goalSummaryText->gameObject().SetActive(false);
    ui.goalSummaryTick = &UiKit::MakeImage(world, panel, "GoalSummaryTick", "goal_tick",
                                           {panelWidth * 0.5f - 44.0f, 0}, {58, 58});
    ui.goalSummaryTick->SetActive(false);

    // 708 - 2 * 46 = 616 units wide.
    ui.progressBar = &MakeScoreBar(world, hud, hudWidth - 2.0f * kBarLeft);

    // Over the middle of the board, above the HUD in the drawing order.
    ui.limitAlertBanner = &MakeBanner(world, parent, "LimitAlert", 560.0f);
    // The ribbon is made before the text so that the text is drawn over it.
    UiKit::AddImage(UiKit::MakeStretch(world, *ui.limitAlertBanner, "Ribbon"), "panel_ribbon").raycastTarget =
        false;
    Label(world, *ui.limitAlertBanner, "Text", "Few moves left!", {0.5f, 0.5f}, {0, 6}, {500, 60}, 44,
          UiKit::CREAM, true);
    ui.complimentBanner = &MakeBanner(world, parent, "Compliment", 520.0f);
    // Has no ribbon and no words yet: the label fills the whole banner, and its text depends on
    // the compliment being shown.
    ui.complimentLabel = &Label(world, *ui.complimentBanner, "Text", "", {0.5f, 0.5f}, {0, 0}, {600, 130}, 80,
                                UiKit::GOLD, true);
    ui.winBanner = &MakeBanner(world, parent, "WinBanner", 560.0f);
    UiKit::AddImage(UiKit::MakeStretch(world, *ui.winBanner, "Ribbon"), "panel_ribbon").raycastTarget = false;
    Label(world, *ui.winBanner, "Text", "Level Complete!", {0.5f, 0.5f}, {0, 6}, {540, 70}, 52, UiKit::CREAM,
          true);
    return ui;
}

}  // namespace Veldane::Game::UI
