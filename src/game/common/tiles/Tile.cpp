#include "game/common/tiles/Tile.h"

#include <cassert>
#include <utility>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/TileTweenTemplates.h"
#include "presentation/TweenMover.h"
#include "presentation/TweenScaler.h"

namespace Veldane::Game::Common {

namespace {
Engine::Vec2 Normalized(Engine::Vec2 v) {
    const float length = v.Length();
    return length > 0.0f ? v / length : Engine::Vec2{};
}
}  // namespace

Tile::Tile(const TileTemplateSettings& s)
    : hasDropTween(s.hasDropTween),
      hasHintTween(s.hasHintTween),
      hasExplodeTween(s.hasExplodeTween),
      explodeTween(s.explodeTween),
      spriteRenderer(s.spriteRenderer),
      color(s.color),
      destructable(s.destructable) {
    SetReceivesUpdates(false);  // the board advances every tile from its own update
}

namespace {
std::vector<Tile*>& MoverList() {
    static thread_local std::vector<Tile*> movers;
    return movers;
}
}  // namespace

const std::vector<Tile*>& Tile::Movers() { return MoverList(); }

void Tile::JoinMovers() {
    std::vector<Tile*>& movers = MoverList();
    moverSlot = movers.size();
    movers.push_back(this);
    ++movingTiles;
    ++moversMoved;
}

void Tile::LeaveMovers() {
    std::vector<Tile*>& movers = MoverList();
    Tile* last = movers.back();
    movers[moverSlot] = last;
    last->moverSlot = moverSlot;
    movers.pop_back();
    --movingTiles;
}

Tile::~Tile() {
    if (countedMoving) LeaveMovers();
}

void Tile::Awake() {
    tm = &transform();
    go = &gameObject();
    if (!spriteRenderer) spriteRenderer = go->GetComponentInChildren<Engine::SpriteRenderer>();
    OnAwake();
    InitializeTweens();
}

void Tile::InitializeTweens() {
    if (tm->childCount() == 0) {
        hasDropTween = false;
        hasHintTween = false;
        return;
    }
    Engine::GameObject& child = tm->GetChild(0)->gameObject();
    auto build = [&child](const std::vector<Presentation::TweenSettings>& templates,
                          std::vector<Presentation::TweenHandler*>& out) {
        out.assign(templates.size(), nullptr);
        for (size_t i = 0; i < templates.size(); ++i) {
            Presentation::TweenHandler* handler = nullptr;
            if (templates[i].handleType == Presentation::TweenHandleType::MOVER)
                handler = &child.AddComponent<Presentation::TweenMover>();
            else if (templates[i].handleType == Presentation::TweenHandleType::SCALER)
                handler = &child.AddComponent<Presentation::TweenScaler>();
            if (handler) handler->Apply(templates[i]);
            out[i] = handler;
        }
    };
    // The completion actions are added once here rather than on every play, so a long level
    // does not pile up listeners; the action is the same each time.
    if (hasDropTween) {
        build(DropTweenTemplates(), dropTweens);
        for (Presentation::TweenHandler* h : dropTweens)
            if (h) h->AddCompleteAction([this] { ResetTweenState(); });
    }
    if (hasHintTween) build(HintTweenTemplates(), hintTweens);
    if (explodeTween) explodeTween->AddCompleteAction([this] { ResetTweenState(); });
}

void Tile::OnDisable() {
    MovingSync sync(*this);
    // Leaving play ends every motion. While the scene is torn down nobody waits any more, and the
    // callbacks' owners may already be gone, so they are dropped unheard.
    if (go->isDestroyed()) {
        onCompleteDrop = nullptr;
        onCompleteSwap = nullptr;
    } else {
        CutDrop();
        CutSwap();
    }
    isDrop = false;
    isKeepDrop = false;
    swapping = false;
    swapStopping = false;
    fadeUp = false;
    resumeFadeUp = false;
    fadeDown = false;
    tileAlpha = 1.0f;
    SetSpriteAlpha(1.0f);
    if (!go->isDestroyed()) StopAllTweenSteps();
    tweenState = eTweenState::None;
}

void Tile::StopAllTweenSteps() {
    hintAtRest = false;
    for (Presentation::TweenHandler* h : dropTweens)
        if (h && h->IsRunning()) h->Stop();
    for (Presentation::TweenHandler* h : hintTweens)
        if (h && h->IsRunning()) h->Stop();
    if (explodeTween && explodeTween->IsRunning()) explodeTween->Stop();
}

// --- placement --------------------------------------------------------------------------------

Tile& Tile::Initialize(GameBoard& owner, int cellX, int cellY) {
    board = &owner;
    SetLocation(cellX, cellY);
    ResetDrop();
    SetClip(false);
    return *this;
}

// Pieces hang under the board's shaker: their positions are those of the board at rest, so a
// piece placed mid-shake still rides the shake and is exactly on its cell once it ends.
void Tile::SetPosition(Engine::Vec2 p) { transform().SetPosition(board ? p + board->ShakeOffset() : p); }

Engine::Vec2 Tile::Position() const {
    const Engine::Vec2 p = transform().position();
    return board ? p - board->ShakeOffset() : p;
}

bool Tile::IsActiveSelf() const { return gameObject().activeSelf(); }

void Tile::SetClip(bool on, Engine::RectF worldRect) {
    if (!spriteRenderer) return;
    spriteRenderer->clipped = on;
    spriteRenderer->clip = worldRect;
    clipCleared = false;
}

void Tile::ClearClip() {
    // Every settle puts every piece back; most were never clipped since the last one.
    if (clipCleared || !spriteRenderer) return;
    SetClip(false);
    clipCleared = true;
}

void Tile::SetSpriteAlpha(float alpha) {
    if (!spriteRenderer) return;
    Engine::Color c = spriteRenderer->color;
    c.a = alpha > 1.0f ? 1.0f : alpha;
    spriteRenderer->color = c;
}

// --- falling ----------------------------------------------------------------------------------

void Tile::CutDrop() {
    if (!onCompleteDrop) return;
    DropCallback callback = std::exchange(onCompleteDrop, nullptr);
    callback(*this, false);
}

void Tile::CutSwap() {
    if (!onCompleteSwap) return;
    SwapCallback callback = std::exchange(onCompleteSwap, nullptr);
    callback(*this, false);
}

void Tile::StartDropNew(Engine::Vec2 target, float accel, bool isVertical, DropCallback callback) {
    MovingSync sync(*this);
    CutDrop();
    isKeepDrop = false;  // a fall that starts now replaces one that was waiting
    isDrop = true;
    // A vertical fall after a side slide keeps the slide's speed; two vertical falls in a row
    // start again from rest.
    if (isVertical && verticalOrSide && board) dropSpeed = board->tileDropStartSpeed;
    verticalOrSide = isVertical;
    onCompleteDrop = std::move(callback);
    accelSpeed = accel;
    targetPosition = target;
    moveDir = Normalized(target - Position());
}

void Tile::SetDropDelay(float delay, Engine::Vec2 target, float accel, DropCallback callback) {
    MovingSync sync(*this);
    CutDrop();
    isDrop = false;
    resumeFadeUp = resumeFadeUp || fadeUp;
    fadeUp = false;
    isKeepDrop = true;
    dropDelay = delay;
    dropTimeCount = 0.0f;
    onCompleteDrop = std::move(callback);
    accelSpeed = accel;
    targetPosition = target;
    moveDir = Normalized(target - Position());
}

void Tile::KeepDropStart(float deltaTime) {
    MovingSync sync(*this);
    if (!isKeepDrop) return;
    if (board) dropSpeed = board->tileDropStartSpeed;
    dropTimeCount += deltaTime;
    if (dropDelay > dropTimeCount) return;
    isDrop = true;
    dropTimeCount = 0.0f;
    verticalOrSide = true;
    isKeepDrop = false;
    fadeUp = fadeUp || resumeFadeUp;
    resumeFadeUp = false;
}

void Tile::TickDrop(float deltaTime) {
    MovingSync sync(*this);
    if (!isDrop) return;
    const Engine::Vec2 p = Position() + moveDir * (deltaTime * dropSpeed);
    // Arrival is judged on height alone, also for side slides; a landing piece goes straight to
    // its target (the step's point would be overwritten before anyone looks).
    if (!(targetPosition.y >= p.y)) SetPosition(p);
    if (targetPosition.y >= p.y) {
        isDrop = false;
        SyncMoving();  // the landing callback may look at the count
        SetPosition(targetPosition);
        if (onCompleteDrop) {
            DropCallback callback = std::exchange(onCompleteDrop, nullptr);
            callback(*this, true);
        }
        return;
    }
    dropSpeed += accelSpeed * deltaTime;
}

void Tile::ExecuteDropComplete(bool arrived) {
    if (onCompleteDrop) {
        DropCallback callback = std::exchange(onCompleteDrop, nullptr);
        callback(*this, arrived);
    }
    ResetDrop();
}

void Tile::ResetDrop() {
    MovingSync sync(*this);
    if (!board) return;
    CutDrop();
    isKeepDrop = false;
    dropSpeed = board->tileDropStartSpeed;
    isDrop = false;
    verticalOrSide = true;
    tweenState = eTweenState::None;
}

void Tile::ResetTile() {
    ResetDrop();
    ClearClip();
    if (board) SetPosition(board->GetTilePosition(x, y));
}

void Tile::ResetTileAgain(Engine::PlacementBatch& batch, Engine::Vec2 shake) {
    ResetDrop();
    ClearClip();
    if (board) batch.Place(*tm, board->GetTilePosition(x, y) + shake, placedNote);
}

// --- fading -----------------------------------------------------------------------------------

void Tile::StartFadeUp(float height, float speed) {
    MovingSync sync(*this);
    fadeUp = true;
    fadeStartHeight = height;
    fadeSpeed = speed;
    tileAlpha = 0.0f;
    SetSpriteAlpha(0.0f);
}

void Tile::TickFadeUp(float deltaTime) {
    MovingSync sync(*this);
    if (!fadeUp) return;
    if (Position().y > fadeStartHeight) return;
    tileAlpha += fadeSpeed * deltaTime;
    if (tileAlpha >= 1.0f) fadeUp = false;
    SetSpriteAlpha(tileAlpha);
}

void Tile::StartFadeDown(float height, float speed) {
    fadeDown = true;
    if (board) dropSpeed = board->tileDropStartSpeed;
    fadeStartHeight = height;
    fadeSpeed = speed;
    tileAlpha = 1.0f;
    SetSpriteAlpha(1.0f);
}

bool Tile::TickFadeDown(float deltaTime) {
    if (!fadeDown) return false;
    if (Position().y > fadeStartHeight) return false;
    tileAlpha -= fadeSpeed * deltaTime;
    if (tileAlpha > 0.0f) {
        SetSpriteAlpha(tileAlpha);
        return false;
    }
    fadeDown = false;
    SetSpriteAlpha(1.0f);
    return true;
}

// --- swapping ---------------------------------------------------------------------------------

void Tile::StartSwapCurve(Engine::Vec2 targetPos, int selectedTileDir, float time, float height,
                          SwapCallback callback) {
    MovingSync sync(*this);
    CutSwap();
    bezierTick = 0.0f;
    swapping = true;
    swapStopping = false;
    moveTime = time;
    onCompleteSwap = std::move(callback);
    // The offset is perpendicular to the travel, so the two swapped tiles (opposite codes) pass
    // on opposite sides.
    Engine::Vec2 offset{};
    switch (selectedTileDir) {
        case Define::Dir::Up: offset = {height, 0.0f}; break;
        case Define::Dir::Down: offset = {-height, 0.0f}; break;
        case Define::Dir::Left: offset = {0.0f, height}; break;
        case Define::Dir::Right: offset = {0.0f, -height}; break;
        default: break;
    }
    const Engine::Vec2 p0 = Position();
    bezierPoints = {p0, p0 + offset, targetPos + offset, targetPos};
}

void Tile::TickSwap(float deltaTime) {
    MovingSync sync(*this);
    if (!swapping) return;
    if (swapStopping) {
        swapStopping = false;
        swapping = false;
        return;
    }
    bezierTick = moveTime > 0.0f ? bezierTick + deltaTime / moveTime : 1.0f;
    const bool arrived = bezierTick >= 1.0f;
    if (arrived) {
        bezierTick = 1.0f;
        swapStopping = true;
    }
    // Placed before the callback, so a callback that sends the tile back starts from the end.
    SetPosition(Engine::Bezier(bezierPoints[0], bezierPoints[1], bezierPoints[2], bezierPoints[3], bezierTick));
    if (arrived && onCompleteSwap) {
        SwapCallback callback = std::exchange(onCompleteSwap, nullptr);
        callback(*this, true);
    }
}

// --- tween animations -------------------------------------------------------------------------

void Tile::ExecuteDropTween() {
    if (!hasDropTween || dropTweens.empty() || tweenState == eTweenState::Drop) return;
    hintAtRest = false;
    for (Presentation::TweenHandler* h : dropTweens)
        if (h) h->Execute();
    tweenState = eTweenState::Drop;
    if (board) board->AddKeepSoundKey("JewelFalling");
}

void Tile::ExecuteHintTween() {
    if (!hasHintTween || hintTweens.empty() || tweenState == eTweenState::Hint) return;
    hintAtRest = false;
    for (Presentation::TweenHandler* h : hintTweens)
        if (h) h->Execute();
    tweenState = eTweenState::Hint;
}

void Tile::ExecuteExplodeTween() {
    if (!hasExplodeTween || !explodeTween || tweenState == eTweenState::Explode) return;
    hintAtRest = false;
    explodeTween->Execute();
    tweenState = eTweenState::Explode;
}

void Tile::StopDropween() {
    if (!hasDropTween || dropTweens.empty() || tweenState != eTweenState::Drop) return;
    hintAtRest = false;
    for (Presentation::TweenHandler* h : dropTweens)
        if (h) h->Stop();
    tweenState = eTweenState::None;
}

namespace {
// Neither running nor held: stopping it kills nothing.
bool IsAlive(const Presentation::TweenHandler* h) { return h && (h->IsRunning() || h->IsPaused()); }
}  // namespace

#ifndef NDEBUG
void Tile::AssertHintAtRest() const {
    for (const Presentation::TweenHandler* h : hintTweens)
        assert(!IsAlive(h) && (!h || h->transform().localScale == h->Settings().startVector));
}
#endif

void Tile::StopHintSteps() {
    for (Presentation::TweenHandler* h : hintTweens)
        if (h) h->Stop();
    tweenState = eTweenState::None;
    // A landing or bursting step still running goes on scaling the sprite: then a later stop
    // would put it back again, so the sprite is not at rest.
    bool othersAlive = IsAlive(explodeTween);
    for (const Presentation::TweenHandler* h : dropTweens) othersAlive = othersAlive || IsAlive(h);
    hintAtRest = !othersAlive;
}

}  // namespace Veldane::Game::Common
