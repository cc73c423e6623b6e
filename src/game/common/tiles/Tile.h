#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PlacementBatch.h"
#include "engine/RenderList.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class SpriteRenderer;
class GameObject;
class Transform;
}  // namespace Veldane::Engine
namespace Veldane::Presentation {
class TweenHandler;
}

namespace Veldane::Game::Common {

class GameBoard;
class FxPool;

// What a tile template authors; handed to the tile when its template builds it, so the values are
// in place before the tile's creation steps run.
struct TileTemplateSettings {
    bool hasDropTween = false;
    bool hasHintTween = false;
    bool hasExplodeTween = false;
    Presentation::TweenHandler* explodeTween = nullptr;  // on the template's sprite child, or none
    Engine::SpriteRenderer* spriteRenderer = nullptr;    // none: found on the object or its first child
    bool destructable = true;
    TileColor color = TileColor::None;  // the colour of the template's kind (None for colourless)
    bool contrastOutline = false;       // outlined when the player asks for high contrast
};

// A board piece: a component on a pooled object, placed in a cell by the board, which drives its
// motion once a frame.
//
// Motion callbacks are called exactly once per motion: on arrival (arrived = true), or with
// arrived = false when the motion is cut short, that is when a new motion of the same kind
// replaces it, when ExecuteDropComplete ends a fall, or when the tile leaves play (its object is
// deactivated, as when it goes back to its pool). A callback is taken out before it runs, so a
// callback may start the next motion on the same tile.
class Tile : public Engine::Component {
public:
    enum class eTweenState : int { None = 0, Drop = 1, Hint = 2, Explode = 3, End = 4 };
    using DropCallback = std::function<void(Tile& tile, bool arrived)>;
    using SwapCallback = std::function<void(Tile& tile, bool arrived)>;

    explicit Tile(const TileTemplateSettings& settings);
    ~Tile() override;

    GameBoard* board = nullptr;  // non-owning: the board that placed the tile
    bool hasDropTween = false;
    bool hasHintTween = false;
    bool hasExplodeTween = false;
    std::vector<Presentation::TweenHandler*> dropTweens;  // owned by the sprite child's object
    std::vector<Presentation::TweenHandler*> hintTweens;
    Presentation::TweenHandler* explodeTween = nullptr;
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    TileType tileType = TileType::Jewel;
    // Which of the classes the board often asks about this piece is, set by their constructors:
    // the board asks it of every cell many times a move, and a run-time type search compares
    // class names on every miss. The As... casts beside each class read it.
    enum ClassBit : uint8_t {
        kSpecialBlockClass = 1,
        kRandomJewelClass = 2,
        kJewelClass = 4,
        kLineJewelClass = 8,
        kCrashJewelClass = 16,
        kFishBombClass = 32,
    };
    uint8_t classBits = 0;
    TileColor color = TileColor::None;
    int x = 0;
    int y = 0;
    eTweenState tweenState = eTweenState::None;
    bool destructable = true;

    float fadeStartHeight = 0.0f;  // world height at or below which a fade advances
    float fadeSpeed = 0.0f;        // alpha per second
    float tileAlpha = 1.0f;
    Engine::Vec2 targetPosition{};
    Engine::Vec2 moveDir{};
    float dropSpeed = 0.0f;   // world units per second
    float accelSpeed = 0.0f;  // world units per second squared
    float dropDelay = 0.0f;   // seconds
    float dropTimeCount = 0.0f;
    bool isKeepDrop = false;
    std::array<Engine::Vec2, 4> bezierPoints{};
    float bezierTick = 0.0f;
    float moveTime = 0.0f;  // seconds for the whole swap curve

    void Awake() override;
    void OnDisable() override;

    // --- the kind ---------------------------------------------------------------------------
    virtual bool hasExplosionRange() const = 0;
    // Appends the content of every blast cell as the board reports it (null for an empty cell or
    // one off the board); allocates nothing when `out` has room.
    virtual void GetExplosionTiles(std::vector<Tile*>& out) const = 0;
    virtual void ShowExplosionFx(FxPool& pool) = 0;
    // The class name, as dumps show it.
    virtual std::string_view ClassName() const = 0;

    // --- placement --------------------------------------------------------------------------
    Tile& Initialize(GameBoard& board, int x, int y);
    int GetTileIndex(int levelWidth) const { return x + y * levelWidth; }
    void GetLocation(int& outX, int& outY) const {
        outX = x;
        outY = y;
    }
    void SetLocation(int newX, int newY) {
        if (countedMoving) ++moversMoved;  // the board's step finds moving pieces by location
        x = newX;
        y = newY;
    }
    void SetPosition(Engine::Vec2 p);
    Engine::Vec2 Position() const;
    bool IsActiveSelf() const;
    Engine::GameObject& Object() const { return *go; }

    // --- falling ----------------------------------------------------------------------------
    void StartDropNew(Engine::Vec2 target, float accel, bool isVertical, DropCallback onCompleteDrop);
    void SetDropDelay(float delay, Engine::Vec2 target, float accel, DropCallback onCompleteDrop);
    void KeepDropStart(float deltaTime);
    void TickDrop(float deltaTime);
    void ExecuteDropComplete(bool arrived);
    void ResetDrop();
    void ResetTile();
    // The same, for a pass over many pieces whose parents stay put meanwhile: `cell` is where
    // the piece goes (its cell's place with the board's shake, which nothing in the pass
    // changes), `shake` that shake and `startSpeed` its board's tileDropStartSpeed. A piece that
    // stands as the pass would leave it is left alone: after a settle most have not moved since
    // the last one.
    void ResetTile(Engine::PlacementBatch& batch, Engine::Vec2 cell, Engine::Vec2 shake, float startSpeed) {
        if (IsDropAtRest(startSpeed) && (clipCleared || !spriteRenderer) && batch.Holds(*tm, cell, placedNote)) return;
        ResetTileAgain(batch, shake);
    }
    // Not falling, nor waiting to: ResetDrop would write what is there.
    bool IsDropAtRest(float startSpeed) const {
        return !onCompleteDrop && !isKeepDrop && !isDrop && verticalOrSide && tweenState == eTweenState::None &&
               Engine::SameBits(dropSpeed, startSpeed);
    }
    bool IsDrop() const { return isDrop; }
    bool IsDropOrKeep() const { return isDrop || isKeepDrop; }
    // Anything the board's per-frame step advances: a fade-in, a waiting or running fall, a swap.
    bool IsMoving() const { return fadeUp || isKeepDrop || isDrop || swapping; }
    // How many tiles of this thread are moving: when none is, the board's frame has no tile to
    // advance and passes over its cells without looking at each.
    static int MovingCount() { return movingTiles; }
    // The moving tiles of this thread, in no order: the board's step visits only their cells.
    static const std::vector<Tile*>& Movers();
    // Changes whenever a tile starts moving or a moving one is given a new location.
    static uint32_t MoversChanged() { return moversMoved; }
    bool isVerticalOrSide() const { return verticalOrSide; }

    // --- fading -----------------------------------------------------------------------------
    void StartFadeUp(float fadeStartHeight, float fadeSpeed);
    void TickFadeUp(float deltaTime);
    void StartFadeDown(float fadeStartHeight, float fadeSpeed);
    // True once, on the step that finishes the fade-out (the sprite is opaque again).
    bool TickFadeDown(float deltaTime);
    bool isFadeUp() const { return fadeUp; }
    bool isFadeDown() const { return fadeDown; }

    // --- swapping ---------------------------------------------------------------------------
    // `selectedTileDir` is a Define::Dir code; it bows the curve to one side.
    void StartSwapCurve(Engine::Vec2 targetPos, int selectedTileDir, float moveTime, float height,
                        SwapCallback onCompleteSwap);
    void TickSwap(float deltaTime);
    bool isSwap() const { return swapping; }
    bool willSwapStop() const { return swapStopping; }

    // --- tween animations -------------------------------------------------------------------
    void ExecuteDropTween();
    void ExecuteHintTween();
    void ExecuteExplodeTween();
    void StopDropween();
    // Inline: the hint stops the pulse on every piece of the board, and most have none to stop.
    void StopHintTween() {
        if (!hasHintTween || hintTweens.empty()) return;
        if (hintAtRest && tweenState == eTweenState::None) {
#ifndef NDEBUG
            AssertHintAtRest();
#endif
            return;
        }
        StopHintSteps();
    }
    void ResetTweenState() { tweenState = eTweenState::None; }

    void SetSpriteAlpha(float alpha);
    // Draws the piece only inside `worldRect` (entering or leaving the board), or everywhere.
    void SetClip(bool on, Engine::RectF worldRect = {});
    // SetClip(false), with no look at the renderer when that was the last clip it was given.
    void ClearClip();
    // No hint pulse to stop and nothing to put back: a StopHintTween now would change nothing.
    bool IsHintAtRest() const { return hintAtRest; }

protected:
    // Sets the kind's tileType (and isSpecialJewel for the special jewels).
    virtual void OnAwake() {}
    void InitializeTweens();

    Engine::Transform* tm = nullptr;  // non-owning: this object's transform
    Engine::GameObject* go = nullptr;

private:
    // Keeps MovingCount() true to IsMoving(); every change of the motion flags goes through a
    // function holding one of these.
    struct MovingSync {
        explicit MovingSync(Tile& t) : tile(t) {}
        ~MovingSync() { tile.SyncMoving(); }
        MovingSync(const MovingSync&) = delete;
        MovingSync& operator=(const MovingSync&) = delete;
        Tile& tile;
    };
    void SyncMoving() {
        const bool moving = IsMoving();
        if (moving == countedMoving) return;
        countedMoving = moving;
        if (moving)
            JoinMovers();
        else
            LeaveMovers();
    }
    void JoinMovers();
    void LeaveMovers();
    // Plain values, read without a thread-local constructor check on every motion step.
    static inline thread_local int movingTiles = 0;
    static inline thread_local uint32_t moversMoved = 0;
    bool countedMoving = false;  // listed in movers, at moverSlot
    size_t moverSlot = 0;

    void StopHintSteps();
    void ResetTileAgain(Engine::PlacementBatch& batch, Engine::Vec2 shake);
#ifndef NDEBUG
    void AssertHintAtRest() const;  // the sprite is as a stop would leave it
#endif
    // Ends a running or waiting fall, calling its callback with arrived = false.
    void CutDrop();
    void CutSwap();
    void StopAllTweenSteps();

    DropCallback onCompleteDrop;
    SwapCallback onCompleteSwap;
    bool isDrop = false;
    bool verticalOrSide = true;
    bool fadeUp = false;
    bool resumeFadeUp = false;  // a fade-in paused by a delayed fall goes on when the fall starts
    bool fadeDown = false;
    bool swapping = false;
    bool swapStopping = false;
    // The renderer holds SetClip(false) from ClearClip and no clip since (only SetClip writes a
    // piece's clip, and a piece keeps its renderer).
    bool clipCleared = false;
    // The last StopHintTween left the sprite as it is and no step of the sprite has run or been
    // stopped since (every Execute and Stop of them goes through this class). The hint stops the
    // pulse on every piece of the board each time it is shown; most are long still.
    bool hintAtRest = false;
    Engine::PlacementBatch::Note placedNote;  // written only by ResetTile's pass
};

}  // namespace Veldane::Game::Common
