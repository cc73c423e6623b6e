/*
 * Keeps a pool of particles that Update ages, moves and refills through Simulate, and that Submit
 * turns into one render item each. Play starts a cycle; bursts and the steady rate both go through
 * Emit, which holds the pool to `capacity`. Emission ends through Stop or at the end of a cycle
 * that does not loop, and once the last particle has died Finish carries out the stop action.
 */
#include "engine/ui/ParticleEmitter.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kManyCycles = 64.0f;  // more cycles than any frame of the game's own clock spans
}  // namespace

void ParticleEmitter::Awake() {
    // A seed of 0 counts as unset, and the start value then comes from the object's id.
    random.Seed(seed ? seed : gameObject().id() * 2654435761u);
    live.reserve(static_cast<size_t>(capacity > 0 ? capacity : 0));
}

void ParticleEmitter::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEmitter::Play() {
    // `capacity` may have grown since Awake. Reserving here keeps Emit's push_back from
    // reallocating, as Emit stops at that count.
    if (capacity > 0 && live.capacity() < static_cast<size_t>(capacity))
        live.reserve(static_cast<size_t>(capacity));
    elapsed = 0.0f;
    rateCarry = 0.0f;
    playing = emitting = true;
}

// `playing` stays true even when the pool is cleared, so the next Simulate with a positive step
// reaches Finish and its stop action.
void ParticleEmitter::Stop(bool clear) {
    emitting = false;
    if (clear) live.clear();
}

void ParticleEmitter::Emit(int count) {
    if (!world().effectsShown()) return;
    const Transform& t = transform();
    // Local particles are stored relative to the object and transformed in Submit. World ones take
    // its position and rotation once, here, so they stay behind when it moves.
    const bool local = simulationSpace == ParticleSpace::Local;
    const Vec2 origin = local ? Vec2{} : t.position();
    const float turn = local ? 0.0f : t.rotation();
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(live.size()) >= capacity) {
            // Counts the rest of the request: with capacity 100, 95 alive and a count of 10, five
            // are added and five dropped.
            dropped += count - i;
            return;
        }
        Particle p;
        // The spread is centred on the direction: for 90 degrees, a spread of 30 and no turn, a
        // draw of 0 gives 75 and 0.5 gives 90.
        const float angle = (directionDegrees + turn + (NextFloat() - 0.5f) * spreadDegrees) * kDegToRad;
        const float along = Pick(speed);
        p.velocity = {std::cos(angle) * along, std::sin(angle) * along};
        if (shapeRadius > 0.0f) {
            const float a = NextFloat() * 360.0f * kDegToRad;
            const float r =
                shapeRadius * std::sqrt(NextFloat());  // even over the disc, not crowded at the centre
            p.position = origin + Vec2{std::cos(a) * r, std::sin(a) * r};
        } else {
            p.position = origin;
        }
        p.lifetime = Pick(lifetime);
        // Submit divides age by lifetime, so it must not be zero.
        if (p.lifetime <= 0.0f) p.lifetime = 1e-3f;
        p.size = Pick(startSize);
        p.rotation = Pick(startRotation);
        p.angularVelocity = Pick(angularVelocity);
        live.push_back(p);
    }
}

void ParticleEmitter::EmitBursts(float from, float to) {
    // The end is excluded, so a burst on the boundary between two frames fires once, in the later
    // one. A burst needs a time below the cycle's length to fire at all.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleEmitter::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    // Age and move what is alive; the dead are swapped out, so nothing is allocated or shifted.
    for (size_t i = 0; i < live.size();) {
        Particle& p = live[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // `i` stays put, because the particle moved into this slot has not been aged yet.
            p = live.back();
            live.pop_back();
            continue;
        }
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        p.rotation += p.angularVelocity * deltaTime;
        ++i;
    }
    // Emission follows ageing, so new particles are first drawn at age 0, where they were born.
    if (emitting) {
        const float cycle = duration > 1e-4f ? duration : 1e-4f;
        float from = elapsed;
        float to = elapsed + deltaTime;
        // One frame may cross the end of a cycle (or several, with a long step): each cycle's bursts fire
        // once. A step of very many cycles keeps only the last two: what earlier ones emitted has died.
        if (looping && to >= cycle * kManyCycles) {
            from = 0.0f;
            to = cycle + std::fmod(to, cycle);
        }
        // With a looping duration of 2, elapsed 1.8 and a step of 0.5, bursts in 1.8 to 2 fire,
        // then those in 0 to 0.3, and elapsed becomes 0.3.
        while (to >= cycle && emitting) {
            EmitBursts(from, cycle);
            if (looping) {
                from = 0.0f;
                to -= cycle;
            } else {
                emitting = false;
                to = cycle;
            }
        }
        if (emitting) EmitBursts(from, to);
        // The fraction carries over to later frames: at 1.5 particles a step, one is emitted, then
        // two.
        rateCarry += rateOverTime * deltaTime;
        const int stream = static_cast<int>(rateCarry);
        rateCarry -= static_cast<float>(stream);
        if (stream > 0) Emit(stream);
        elapsed = to;
    }
    if (playing && !emitting && live.empty()) Finish();
}

void ParticleEmitter::Finish() {
    playing = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            world().Destroy(gameObject());
            break;
    }
}

void ParticleEmitter::Update() {
    if (!playing && live.empty()) return;
    const Time& clock = world().time();
    Simulate(useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

void ParticleEmitter::Submit(RenderList& list) {
    if (live.empty()) return;
    const Transform& t = transform();
    const bool local = simulationSpace == ParticleSpace::Local;
    const Vec2 scale = t.lossyScale();
    const float extraRotation = local ? t.rotation() : 0.0f;
    RenderItem item;
    item.kind = sprite.empty() ? RenderKind::Rect : RenderKind::Sprite;
    item.space = RenderSpace::World;
    item.sortingLayer = sortingLayer;
    item.order = sortingOrder;
    item.sprite = sprite;
    for (const Particle& p : live) {
        const float life = p.age / p.lifetime;
        item.color = Color::Lerp(startColor, endColor, life);
        if (item.color.a <= 0.0f) continue;
        // Size runs linearly to `endSizeFactor` times the start: size 10 with factor 0.5 is 7.5 at
        // half life.
        const float size = p.size * (1.0f + (endSizeFactor - 1.0f) * life);
        item.position = local ? t.TransformPoint(p.position) : p.position;
        item.size = {size, size};
        item.scale = scale;
        item.rotation = p.rotation + extraRotation;
        list.Add(item);
    }
}

}  // namespace Veldane::Engine
