/*
 * Shows a level's lesson over its board: a veil with holes, a sentence panel and a moving hand.
 * The template builds empty parts; Start then calls Layout, which finds the lesson under
 * `content`, asks TutorialFocus which cells matter, and derives the veil, the panel's place and
 * the hand's path from that answer. The lesson therefore has to be in `content` before Start, or
 * Layout has to run again. Board positions pass through the scene's tile camera into the popup's
 * own units, where y grows upward from the middle of the screen.
 */
#include "game/popups/GameTutorialPopup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/BaseScene.h"
#include "core/UiKit.h"
#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/popups/LevelTutorial.h"
#include "game/scenes/GameScene.h"
#include "presentation/TweenAlphaCanvas.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Game::Popups {

using Core::UiKit;
using Engine::GameObject;
using Engine::Vec2;

namespace {
constexpr float kHandSize = 120.0f;
constexpr float kSentenceWidth = 600.0f;
constexpr float kSentenceFont = 34.0f;
constexpr float kLineHeight = 46.0f;
constexpr float kSentenceGap = 24.0f;   // between the sentence and the board or the screen's edge
constexpr float kVeilBeyond = 2000.0f;  // canvas units the veil reaches past each edge

// The hand's fingertip sits near the top of its picture: where it points, not its middle.
Vec2 HandCentreFor(Vec2 fingertip) {
    // For the 120-unit hand, a fingertip at (0, 0) puts the centre at (4.8, -50.4): a little to
    // the right and well below.
    return {fingertip.x + kHandSize * 0.04f, fingertip.y - kHandSize * 0.42f};
}
}  // namespace

// A destroyed lesson can still be listed under `content`, so it is passed over and the one that
// replaced it is found.
LevelTutorial* GameTutorialPopup::FindLesson() const {
    if (!content) return nullptr;
    for (Engine::Transform* child : content->transform().children())
        if (auto* lesson = child->gameObject().GetComponent<LevelTutorial>())
            if (!child->gameObject().isDestroyed()) return lesson;
    return nullptr;
}

void GameTutorialPopup::Start() {
    Popup::Start();
    Layout();
}

void GameTutorialPopup::LateUpdate() {
    // The scene's overlay stays clear under this popup, which dims the board itself, with holes;
    // the overlay only catches presses. (After the overlay's own fade has stepped.)
    if (isClose) return;
    if (Core::BaseScene* scene = parentScene.get(); scene && scene->backPanelImg)
        scene->backPanelImg->color.a = 0.0f;
}

void GameTutorialPopup::Update() {
    if (isClose) return;
    // Read from the frame's own events: the focus ring may have used the key already, with
    // nothing here for it to land on.
    for (const Engine::InputEvent& e : world().input().events())
        if (e.type == Engine::InputEventType::Key && e.key == Engine::NavKey::Confirm) {
            Close();
            return;
        }
}

void GameTutorialPopup::AddVeil(float left, float right, float bottom, float top) {
    // Empty or inverted stretches make no piece. Layout relies on this: between two touching
    // bright cells the stretch has no width.
    if (!veil || right <= left || top <= bottom) return;
    GameObject& piece = UiKit::MakeCentered(
        world(), *veil, "Veil", {(left + right) * 0.5f, (bottom + top) * 0.5f}, {right - left, top - bottom});
    UiKit::AddImage(piece, "", Engine::Color::Hex(0x000000, VEIL_ALPHA)).raycastTarget = false;
}

void GameTutorialPopup::Layout() {
    if (veil) {
        // A copy of the list, so destroying the pieces cannot disturb the walk over it.
        const std::vector<Engine::Transform*> old = veil->transform().children();
        for (Engine::Transform* piece : old) world().Destroy(piece->gameObject());
    }
    auto* rect = gameObject().GetComponent<Engine::RectTransform>();
    // Without a rect the canvas is taken as 720 by 1280, which gives edges at -360 and 360, and at
    // -640 and 640.
    const Vec2 size = rect ? rect->size() : Vec2{720, 1280};
    const float left = -size.x * 0.5f, right = size.x * 0.5f, bottom = -size.y * 0.5f, top = size.y * 0.5f;
    // The veil reaches well past the canvas, so no window shape leaves a bright strip at an edge.
    const float veilLeft = left - kVeilBeyond, veilRight = right + kVeilBeyond;
    const float veilBottom = bottom - kVeilBeyond, veilTop = top + kVeilBeyond;
    LevelTutorial* lesson = FindLesson();
    auto* scene = dynamic_cast<Scenes::GameScene*>(parentScene.get());
    Common::GameBoard* board = scene ? scene->board : nullptr;
    // An empty focus stands for "nothing to light" and leads to a full veil further down; it also
    // covers a missing lesson or board.
    focus = lesson && board ? TutorialFocus::Find(*board, lesson->ask) : TutorialFocus{};

    // Where a point of the board lies in this popup's units.
    auto toLocal = [&](Vec2 world) {
        Vec2 local{};
        // Without a rect or a game scene the point stays at (0, 0), the middle of the popup.
        if (rect && scene) rect->ScreenToLocal(scene->tileCamera.WorldToScreen(world), local);
        return local;
    };
    // The board's edges (local units; the screen's middle when there is no board).
    float boardTop = 0.0f, boardBottom = 0.0f, litTop = 0.0f, litBottom = 0.0f;
    // Tile positions are treated as cell centres, so half a tile is added to reach the board's
    // outer edge. Row 0 is the top row and Height() - 1 the bottom one.
    if (board && board->Width() > 0 && board->Height() > 0 && rect) {
        const Vec2 half{board->tileW * 0.5f, board->tileH * 0.5f};
        boardTop = toLocal(board->GetTilePosition(0, 0) + Vec2{0, half.y}).y;
        boardBottom = toLocal(board->GetTilePosition(0, board->Height() - 1) - Vec2{0, half.y}).y;
    }
    if (focus.empty() || !rect) {
        AddVeil(veilLeft, veilRight, veilBottom, veilTop);
    } else {
        // Bands above and below the board, and in each row of the board the stretches between its
        // bright cells: everything but those cells lies under the veil.
        const int w = board->Width(), h = board->Height();
        const Vec2 half{board->tileW * 0.5f, board->tileH * 0.5f};
        AddVeil(veilLeft, veilRight, boardTop, veilTop);
        AddVeil(veilLeft, veilRight, veilBottom, boardBottom);
        // Deliberately crossed starting values: litTop begins at the bottom edge and litBottom at
        // the top one, so the first bright cell replaces both through max and min.
        litTop = boardBottom;
        litBottom = boardTop;
        for (int y = 0; y < h; ++y) {
            const float rowTop = toLocal(board->GetTilePosition(0, y) + Vec2{0, half.y}).y;
            const float rowBottom = toLocal(board->GetTilePosition(0, y) - Vec2{0, half.y}).y;
            // The left end of the dark stretch still to be drawn. With cells 2 and 3 of a row
            // bright, one piece runs from the veil's edge to cell 2, none fits between the two,
            // and the last runs from cell 3 to the other edge. A row with no bright cell gets a
            // single strip.
            float from = veilLeft;
            for (int x = 0; x < w; ++x) {
                // Needs focus.cells in ascending order. A cell's index is x + y * w: on a board 7
                // wide, x = 3 and y = 2 give 17.
                if (!std::binary_search(focus.cells.begin(), focus.cells.end(), x + y * w)) continue;
                const float cellLeft = toLocal(board->GetTilePosition(x, y) - Vec2{half.x, 0}).x;
                const float cellRight = toLocal(board->GetTilePosition(x, y) + Vec2{half.x, 0}).x;
                AddVeil(from, cellLeft, rowBottom, rowTop);
                from = cellRight;
                litTop = std::max(litTop, rowTop);
                litBottom = std::min(litBottom, rowBottom);
            }
            AddVeil(from, veilRight, rowBottom, rowTop);
        }
    }

    // The sentence stands off the board, above or below it (nearer the lit cells where both have
    // room), over the dimmed bars; it only covers the board when neither side has room for it.
    const float fontScale = Engine::Accessibility::largeText ? Engine::Accessibility::LARGE_TEXT_SCALE : 1.0f;
    // Wrapped at the scaled font size, so large text breaks into more lines; the 40 units taken
    // off leave a margin of 20 at each side of the panel.
    const std::vector<std::string> lines =
        UiKit::WrapText(lesson ? lesson->sentence : std::string(), kSentenceWidth - 40.0f,
                        kSentenceFont * fontScale, SENTENCE_LINES);
    const float lineHeight = kLineHeight * fontScale;
    // An empty sentence still gets the height of one line. Two lines at normal size give 80 + 2 *
    // 46 = 172.
    const float panelHeight = 80.0f + lineHeight * static_cast<float>(std::max<size_t>(lines.size(), 1));
    float panelY = 0.0f;
    if (board && rect) {
        const float floor =
            bottom + Core::AdvertiseManager::BANNER_HEIGHT;  // the advert strip lies over popups
        const float aboveRoom = top - boardTop, belowRoom = boardBottom - floor;
        // A gap on both sides of the panel: a 172-high panel needs 220 units of room.
        const float needs = panelHeight + 2.0f * kSentenceGap;
        const float aboveY =
            std::min(boardTop + kSentenceGap + panelHeight * 0.5f, top - kSentenceGap - panelHeight * 0.5f);
        const float belowY = std::max(boardBottom - kSentenceGap - panelHeight * 0.5f,
                                      floor + kSentenceGap + panelHeight * 0.5f);
        // Compares how far the bright cells lie from the board's two edges; a tie, or no bright
        // cells, favours the place above.
        const bool litNearTop = focus.empty() || (boardTop - litTop) <= (litBottom - boardBottom);
        // Above wins when it has room and is either the nearer side or the only one that fits;
        // then below is tried. Failing both, the panel lies on the board beside the bright cells,
        // on the side with more space, so that it does not hide them. With no bright cells either,
        // it stays at the middle.
        if (aboveRoom >= needs && (litNearTop || belowRoom < needs))
            panelY = aboveY;
        else if (belowRoom >= needs)
            panelY = belowY;
        else if (!focus.empty())
            panelY = (litBottom - floor) > (top - litTop) ? litBottom - kSentenceGap - panelHeight * 0.5f
                                                          : litTop + kSentenceGap + panelHeight * 0.5f;
    }
    if (sentencePanel) {
        auto* panelRect = sentencePanel->GetComponent<Engine::RectTransform>();
        panelRect->SetAnchoredPosition({0.0f, panelY});
        panelRect->sizeDelta = {kSentenceWidth, panelHeight};
        // Of the panel's 80 fixed units, 24 lie above the first line and 56 below the last, where
        // the tap hint stands. For a height of 172 the lines are centred at 39 and -7.
        const float firstLine = panelHeight * 0.5f - 24.0f - lineHeight * 0.5f;
        for (size_t i = 0; i < SENTENCE_LINES; ++i) {
            if (!sentenceLines[i]) continue;
            // Unused lines are emptied, or a shorter lesson would keep the tail of a longer one.
            sentenceLines[i]->text = i < lines.size() ? lines[i] : std::string();
            auto* lineRect = sentenceLines[i]->gameObject().GetComponent<Engine::RectTransform>();
            lineRect->SetAnchoredPosition({0.0f, firstLine - lineHeight * static_cast<float>(i)});
            lineRect->sizeDelta = {kSentenceWidth - 40.0f, lineHeight};
        }
    }

    if (!hand) return;
    // A negative handFrom means there is no cell to point at.
    if (focus.handFrom < 0 || !board) {
        hand->SetActive(false);
        return;
    }
    const Vec2 from = toLocal(board->GetTilePosition(focus.handFrom));
    // A negative handTo means a tap in place rather than a drag.
    const bool drags = focus.handTo >= 0;
    const Vec2 to = drags ? toLocal(board->GetTilePosition(focus.handTo)) : from;
    hand->SetActive(true);
    // Layout can run more than once; without this stop two routines would move the same hand.
    StopRoutine(handRoutine);
    handRoutine = StartRoutine(AnimateHand(from, to, drags));
}

// Runs without an end of its own, one step per frame, until it is stopped from outside. A drag
// loops through a timed cycle; a tap follows a sine wave.
Engine::Routine GameTutorialPopup::AnimateHand(Vec2 from, Vec2 to, bool drags) {
    auto* handRect = hand->GetComponent<Engine::RectTransform>();
    auto* image = hand->GetComponent<Engine::Image>();
    float t = 0.0f;
    while (true) {
        t += world().time().unscaledDeltaTime;
        Vec2 tip = from;
        float alpha = 1.0f;
        if (drags) {
            // Comes in on the piece, presses, drags it onto its neighbour, lets go, and again.
            constexpr float kCycle = 1.9f;
            const float c = std::fmod(t, kCycle);
            // The hand rests until 0.45 s and arrives at 1.15 s. At c = 0.8 it is halfway, since
            // (0.8 - 0.45) / 0.7 = 0.5.
            const float move = std::clamp((c - 0.45f) / 0.7f, 0.0f, 1.0f);
            const float k = Engine::Evaluate(Engine::Ease::InOutQuad, move);
            tip = {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
            // Fades in over the first 0.25 s and out over the last 0.3 s, from 1.6 s on, so the
            // jump back to the start is not seen.
            alpha = std::min({1.0f, c / 0.25f, std::max(0.0f, (kCycle - c) / 0.3f)});
            // The press spans the whole move: it begins before the hand sets off and ends after it
            // arrives.
            const float press = c > 0.3f && c < 1.3f ? 0.9f : 1.0f;
            hand->transform().localScale = {press, press};
        } else {
            // Taps on what is new.
            const float bob = 0.5f + 0.5f * std::sin(t * 6.0f);
            // The bob swings between 0 and 1 about once a second, lowering the fingertip by up to
            // 14 units and shrinking the hand to 0.94.
            tip = {from.x, from.y - 14.0f * bob};
            hand->transform().localScale = {1.0f - 0.06f * bob, 1.0f - 0.06f * bob};
        }
        handRect->SetAnchoredPosition(HandCentreFor(tip));
        if (image) image->color.a = alpha;
        co_await Engine::NextFrame{};
    }
}

void GameTutorialPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, GameObject* parent) -> GameObject& {
        GameObject& root = parent ? UiKit::MakeStretch(w, *parent, "GameTutorialPopUp")
                                  : w.CreateObject("GameTutorialPopUp");
        if (!parent) root.AddComponent<Engine::RectTransform>().Stretch();
        // Stays inactive until the fields are set and the fades are listed, and is switched on at
        // the very end.
        root.SetActive(false);
        root.AddComponent<Engine::CanvasGroup>();
        auto& popup = root.AddComponent<GameTutorialPopup>();
        popup.veil = &UiKit::MakeStretch(w, root, "VeilPieces");
        popup.content = &UiKit::MakeStretch(w, root, "Content");
        GameObject& panel = UiKit::MakeCentered(w, root, "Sentence", {0, 0}, {kSentenceWidth, 160});
        UiKit::AddImage(panel, "panel_dark").raycastTarget = false;
        popup.sentencePanel = &panel;
        for (size_t i = 0; i < SENTENCE_LINES; ++i)
            popup.sentenceLines[i] =
                UiKit::MakeLabel(w, panel, "Line" + std::to_string(i), "", {0, 0},
                                 {kSentenceWidth - 40.0f, kLineHeight}, kSentenceFont, UiKit::CREAM, true)
                    .GetComponent<Engine::Text>();
        GameObject& hint = UiKit::MakeRect(w, panel, "TapHint", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 28},
                                           {kSentenceWidth - 40.0f, 34});
        UiKit::AddText(hint, "Tap anywhere to play", 26, UiKit::GOLD);
        popup.hand = &UiKit::MakeImage(w, root, "Hand", "tutorial_hand", {0, 0}, {kHandSize, kHandSize});
        popup.hand->GetComponent<Engine::Image>()->raycastTarget = false;
        popup.hand->SetActive(false);
        // One tap anywhere closes it: the catcher lies over everything.
        GameObject& catcher = UiKit::MakeStretch(w, root, "TapToClose");
        // Fully transparent, yet it is the surface that takes the tap. It is created after the
        // other parts so that it lies over them.
        UiKit::AddImage(catcher, "", Engine::Color::Hex(0x000000, 0.0f));
        Engine::ComponentRef<GameTutorialPopup> self(&popup);
        // Kept out of the focus ring; keyboard and pad players close the popup through Update
        // instead.
        UiKit::AddButton(catcher, [self] {
            if (GameTutorialPopup* p = self.get()) p->Close();
        }).focusable = false;

        auto& fadeIn = root.AddComponent<Presentation::TweenAlphaCanvas>();
        fadeIn.isEnableRun = true;
        fadeIn.startAlpha() = 0.0f;
        fadeIn.toAlpha() = 1.0f;
        fadeIn.tweenTime = 0.25f;
        auto& fadeOut = root.AddComponent<Presentation::TweenAlphaCanvas>();
        fadeOut.startAlpha() = 1.0f;
        fadeOut.toAlpha() = 0.0f;
        fadeOut.tweenTime = 0.2f;
        popup.onOpenTweenHandlers = {&fadeIn};
        popup.onCloseTweenHandlers = {&fadeOut};
        // Longer than the 0.2 s fade-out, so the fade can finish before the popup is destroyed.
        popup.destroyDelay = 0.3f;
        root.SetActive(true);
        return root;
    });
}

}  // namespace Veldane::Game::Popups
