#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace Veldane::Engine {
class ParticleEmitter;
class SpriteRenderer;
}  // namespace Veldane::Engine

namespace Veldane::Game::Common {

// A short scale, move and fade of one sprite, replayed each time its effect is taken from the
// pool. Effects step their own curves instead of using the shared tween slots: a cascade sets
// off dozens of effects at once, and the game's own tweens must keep their room.
class FxFlash final : public Engine::Component {
public:
    Engine::SpriteRenderer* sprite = nullptr;  // non-owning: a renderer on the same object
    float delaySeconds = 0.0f;                 // hidden until then
    float moveSeconds = 0.3f;                  // scale and offset reach their end values
    Engine::Vec2 fromScale{1.0f, 1.0f};
    Engine::Vec2 toScale{1.0f, 1.0f};
    Engine::Vec2 fromOffset{};  // local position
    Engine::Vec2 toOffset{};
    Engine::Ease ease = Engine::Ease::OutQuad;
    float fromAlpha = 1.0f;
    float toAlpha = 0.0f;
    float fadeDelaySeconds = 0.0f;  // after `delaySeconds`
    float fadeSeconds = 0.3f;
    float spinDegreesPerSecond = 0.0f;
    bool blinding = false;  // a bright burst over much of the board: hidden for reduced flashes
    bool looping = false;  // restarts after `delaySeconds + moveSeconds` (effects the board returns itself)
    bool fadeAfterMove = false;  // the fade waits for the move to end, then `fadeDelaySeconds` more
    // Along-the-line pieces: offset and width are shares of the line's reach on this side (-1 back,
    // +1 ahead; 0 not along the line), so a sweep ends at the board's edge and a beam spans its
    // target's distance. With `spanSpeed` (cells per second) the reach also sets the move's time.
    int spanSide = 0;
    float spanFromOffset = 0.0f;
    float spanToOffset = 1.0f;
    bool spanWidth = false;  // the x scale goes from `spanFromWidth` to `spanToWidth` of the reach
    float spanFromWidth = 0.0f;
    float spanToWidth = 1.0f;
    float spanSpeed = 0.0f;

    void OnEnable() override;
    void Update() override;
    // Fits the along-the-line values to `reach` cells on this piece's side.
    void FitSpan(float reach);
    float EndSeconds() const;  // when the piece has finished moving and fading

private:
    void Apply();
    float FadeStart() const { return (fadeAfterMove ? moveSeconds : 0.0f) + fadeDelaySeconds; }
    float age = 0.0f;
    float baseRotation = 0.0f;
    bool baseTaken = false;
};

// The root of a board effect: restarts its pieces each time it is taken, sweeps line pieces to
// the board's edge, and aims a laser from its source. Emitters that trail a moving piece start
// when it starts to move.
class BoardFx final : public Engine::Component {
public:
    struct Trail {
        Engine::ParticleEmitter* emitter = nullptr;  // non-owning, a child of this effect
        FxFlash* follows = nullptr;                  // starts with this piece, stops when it stops
    };
    std::vector<Engine::ParticleEmitter*> emitters;  // non-owning: every emitter of the effect
    std::vector<FxFlash*> flashes;                   // non-owning: every sprite piece
    std::vector<Trail> trails;
    float defaultReach = 4.5f;  // cells each way when the board's extent is unknown

    void OnEnable() override;
    void Update() override;
    // Turns a laser effect, put at its target, so that it reaches back to `source`.
    void AimFrom(Engine::Vec2 source);
    // Every particle the effect can hold at once.
    int ParticleCapacity() const;

private:
    void FitToBoard();
    float age = 0.0f;
    float templateKillSeconds = -1.0f;
    bool fitted = false;  // the template's own return time, before any sweep stretched it
};

}  // namespace Veldane::Game::Common
