#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/RenderList.h"

namespace Veldane::Engine {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle, in [0, duration)
    int count = 10;
};

enum class ParticleSpace : uint8_t { World, Local };  // where live particles stay when the emitter moves
enum class ParticleStopAction : uint8_t {
    None,
    Disable,
    Destroy
};  // what a finished effect does to its object

// A simple particle effect drawn in world space: bursts and a steady stream from a point or a disc,
// each particle with its own velocity, gravity, lifetime, size from start to end, colour from start
// to end and spin. Particles live in a buffer of `capacity` set before play; emissions beyond it are
// dropped, so an effect never allocates once playing. Driven by scaled time unless told otherwise,
// and repeatable: the same seed gives the same particles.
class ParticleEmitter : public Component, public Drawable {
public:
    struct Particle {
        Vec2 position{};  // world units, or local to the emitter in Local space
        Vec2 velocity{};
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;  // at birth
    };

    int capacity = 64;
    float duration = 1.0f;  // seconds of one emission cycle
    bool looping = false;
    bool playOnEnable = true;
    float rateOverTime = 0.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    FloatRange lifetime{1.0f, 1.0f};
    FloatRange speed{1.0f, 2.0f};
    FloatRange startSize{0.2f, 0.3f};
    FloatRange startRotation{0.0f, 0.0f};    // degrees
    FloatRange angularVelocity{0.0f, 0.0f};  // degrees per second
    float endSizeFactor = 1.0f;              // size at the end of life as a share of the size at birth
    float directionDegrees = 90.0f;          // centre of the emission cone (90 = up), turned with the emitter
    float spreadDegrees = 360.0f;            // full width of the cone
    float shapeRadius = 0.0f;                // particles start anywhere in this disc
    Vec2 gravity{0.0f, 0.0f};                // world units per second squared
    Color startColor{};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::string sprite;  // empty draws plain squares
    int sortingLayer = 0;
    int sortingOrder = 0;
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    uint32_t seed = 0;  // 0: taken from the object's id, so copies of one effect differ but replays match

    // Starts (or restarts) a cycle; live particles carry on.
    void Play();
    // Stops emitting; live particles fade out as usual unless `clear`.
    void Stop(bool clear = false);
    void Clear() { live.clear(); }
    // Emits `count` particles now (fewer when the buffer is full).
    void Emit(int count);
    // Advances the effect by `deltaTime` seconds, as a frame does.
    void Simulate(float deltaTime);
    void Reseed(uint32_t value) { random.Seed(value); }

    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }
    bool IsAlive() const { return emitting || !live.empty(); }
    int particleCount() const { return static_cast<int>(live.size()); }
    int droppedCount() const { return dropped; }
    const std::vector<Particle>& particles() const { return live; }
    float time() const { return elapsed; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Submit(RenderList& list) override;

private:
    float NextFloat() { return random.Value(); }  // uniform in [0, 1)
    float Pick(FloatRange range) { return range.min + (range.max - range.min) * NextFloat(); }
    void EmitBursts(float from, float to);
    void Finish();

    std::vector<Particle> live;
    Random random{1};  // its own stream: effects never disturb the game's draws
    float elapsed = 0.0f;
    float rateCarry = 0.0f;
    int dropped = 0;
    bool playing = false;
    bool emitting = false;
};

}  // namespace Veldane::Engine
