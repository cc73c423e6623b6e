/*
 * Builds the board's short effects out of sprite flashes and particle emitters, and registers a
 * template builder for each path that FxPool lists. The Add...Recipes functions fill a map from
 * path to recipe, and RegisterEffectTemplates looks up each pool's path there and copies the
 * recipe into the builder it registers. When a builder runs, an FxBuilder creates the root, the
 * recipe hangs pieces on it, and the BoardFx on the root collects pointers to those pieces. Finish
 * has to come last, because it reads the timings of the collected pieces to decide when the effect
 * goes back to its pool.
 */
#include "game/common/fx/EffectTemplates.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/ParticleEmitter.h"
#include "game/common/board/GameBoard.h"
#include "game/common/fx/BoardFx.h"
#include "game/common/fx/FxPool.h"

namespace Veldane::Game::Common {

namespace {
using Engine::Color;
using Engine::Ease;
using Engine::GameObject;
using Engine::ParticleEmitter;
using Engine::Vec2;
using Engine::World;

// The jewel art's body and highlight colours, in TileColor order from Blue.
struct Tint {
    // Spliced into the template paths by AddJewelRecipes, so the spelling must match the paths in
    // FxPool's table: "Blue" becomes "Fx/BlueJewelExplosion".
    const char* name;
    Color main;
    Color light;
};
const Tint kJewelTints[] = {
    {"Blue", Color::Hex(0x2E72F2), Color::Hex(0x9FD0FF)},   {"Green", Color::Hex(0x22B84C), Color::Hex(0xA8F5A4)},
    {"Cyan", Color::Hex(0x33D6E8), Color::Hex(0xD6FDFF)},   {"Purple", Color::Hex(0x9C42E2), Color::Hex(0xE8BCFF)},
    {"Red", Color::Hex(0xEA2336), Color::Hex(0xFF9A94)},    {"Yellow", Color::Hex(0xFFD424), Color::Hex(0xFFFAC4)},
};
const Color kWhite = Color::White();
const Color kGold = Color::Hex(0xFFE08A);

// Line waves wait this long after their jewel goes and then run at these speeds (cells per
// second), as the board's wave runner does.
constexpr float kLineDelaySeconds = 0.5f;
constexpr float kLineSpeed = 16.0f;
constexpr float kCrashLineSpeed = 8.0f;

// Keeps red, green and blue and drops only alpha, so a particle fading towards this colour thins
// out without darkening on the way.
Color Faded(Color c) { return {c.r, c.g, c.b, 0.0f}; }

// Builds one effect: its root with the pool's self-return, the sprite pieces and the emitters.
class FxBuilder {
public:
    // The BoardFx goes on the root before any piece exists, because Flash, Burst and Trail all
    // record what they make in its lists.
    FxBuilder(World& w, const std::string& path, GameObject* parent)
        : world(w), root(w.CreateObject(path, parent)), fx(root.AddComponent<BoardFx>()) {}

    GameObject& Root() { return root; }

    // A sprite piece on its own child of `on` (the root by default).
    FxFlash& Flash(const char* sprite, Vec2 size, Color tint, GameObject* on = nullptr, int orderOffset = 0) {
        // The reference returned at the end is live: recipes go on setting scales, delays and
        // fades through it, and Finish sees those values as long as it is called afterwards.
        GameObject& o = world.CreateObject(sprite, on ? on : &root);
        auto& r = o.AddComponent<Engine::SpriteRenderer>();
        r.sprite = sprite;
        r.size = size;
        r.color = tint;
        r.sortingLayer = GameBoard::SORTING_LAYER;
        r.sortingOrder = GameBoard::SORT_EFFECT + orderOffset;
        auto& f = o.AddComponent<FxFlash>();
        // The flash keeps the address of the renderer beside it, and BoardFx keeps the address of
        // the flash, so components must not move in memory once they are added.
        f.sprite = &r;
        fx.flashes.push_back(&f);
        return f;
    }

    // A one-shot burst of `count` particles, fading from `from` to `to`.
    ParticleEmitter& Burst(const char* sprite, int count, Color from, Color to, GameObject* on = nullptr) {
        // The particle count doubles as the emitter's capacity, so the whole burst fits at once.
        // All of it is released at time 0; the 0.05 s duration matters only to Finish, which adds
        // it to the longest particle life.
        ParticleEmitter& e = Emitter(sprite, count, from, to, on);
        e.duration = 0.05f;
        e.bursts = {{0.0f, count}};
        return e;
    }

    // A stream that runs while `follows` moves, from that piece's object.
    ParticleEmitter& Trail(const char* sprite, int capacity, float perSecond, Color from, Color to, FxFlash& follows) {
        // The emitter's object is a child of the followed flash, so it is carried along, while
        // world-space simulation leaves the particles already emitted behind as a trail.
        ParticleEmitter& e = Emitter(sprite, capacity, from, to, &follows.gameObject());
        e.looping = true;
        // It must not start with the effect, since the piece it follows may still be waiting out
        // its delay. The emitter and flash pair handed to BoardFx below ties the two together.
        e.playOnEnable = false;
        e.duration = 1.0f;
        e.rateOverTime = perSecond;
        fx.trails.push_back({&e, &follows});
        return e;
    }

    // Sets the return time from the longest piece; a sweep lengthens it to fit when it plays.
    void Finish(float atLeastSeconds = 0.0f) {
        // Looping pieces have no end and are skipped in both loops, so an effect made only of them
        // lives for atLeastSeconds. In JewelBurst the longest emitter is the shards: 0.05 s of
        // duration plus at most 0.65 s of life gives 0.70 s.
        float end = atLeastSeconds;
        for (const FxFlash* f : fx.flashes)
            if (!f->looping) end = std::max(end, f->EndSeconds());
        for (const ParticleEmitter* e : fx.emitters)
            if (!e->looping) end = std::max(end, e->duration + e->lifetime.max);
        // The extra 0.05 s lets the last piece finish before the object is taken back. Each call
        // adds another AutoKillPooled, so a recipe should reach Finish exactly once, whether
        // directly or through a helper such as Break.
        root.AddComponent<Core::AutoKillPooled>(end + 0.05f);
    }

private:
    // Shared base of Burst and Trail, holding what both need; timing and emission are left to
    // them. Emitters sort one step above flashes that have no order offset.
    ParticleEmitter& Emitter(const char* sprite, int capacity, Color from, Color to, GameObject* on) {
        GameObject& o = world.CreateObject(sprite, on ? on : &root);
        auto& e = o.AddComponent<ParticleEmitter>();
        e.sprite = sprite;
        e.capacity = capacity;
        e.startColor = from;
        e.endColor = to;
        e.sortingLayer = GameBoard::SORTING_LAYER;
        e.sortingOrder = GameBoard::SORT_EFFECT + 1;
        // Particles stay where they were emitted even if their object moves on, which is what
        // makes Trail draw a trail.
        e.simulationSpace = Engine::ParticleSpace::World;
        fx.emitters.push_back(&e);
        return e;
    }

    // Members are initialised in this order, and fx is added to root, so root has to stay declared
    // before it.
    World& world;
    GameObject& root;
    BoardFx& fx;
};

// --- pieces shared by several effects --------------------------------------------------------------

void Pop(FxFlash& f, float fromScale, float toScale, float seconds, float fromAlpha = 0.9f, Ease ease = Ease::OutQuad) {
    f.fromScale = {fromScale, fromScale};
    f.toScale = {toScale, toScale};
    f.moveSeconds = seconds;
    f.fadeSeconds = seconds;
    f.fromAlpha = fromAlpha;
    f.toAlpha = 0.0f;
    f.ease = ease;
}

// Sets only the speed, life and size ranges. The upper life bound is the one that counts for the
// return time in Finish.
void Sparks(ParticleEmitter& e, float speedMin, float speedMax, float lifeMin, float lifeMax, float sizeMin,
            float sizeMax) {
    e.speed = {speedMin, speedMax};
    e.lifetime = {lifeMin, lifeMax};
    e.startSize = {sizeMin, sizeMax};
}

// A positive fall pulls down, as y points up. Pieces start at a random angle and spin either way
// at up to 540 degrees, or one and a half turns, per second.
void Tumble(ParticleEmitter& e, float fall) {
    e.gravity = {0.0f, -fall};
    e.startRotation = {0.0f, 360.0f};
    e.angularVelocity = {-540.0f, 540.0f};
}

// A matched jewel: a flash of its highlight, a ring of its colour, sparks and shards of its body.
void JewelBurst(FxBuilder& b, const Tint& t) {
    Pop(b.Flash("fx_glow", {1.5f, 1.5f}, t.light), 0.5f, 1.3f, 0.25f, 1.0f);
    Pop(b.Flash("fx_ring", {1.0f, 1.0f}, t.main), 0.4f, 1.5f, 0.3f, 0.9f, Ease::OutCubic);
    ParticleEmitter& glints = b.Burst("fx_star", 4, kWhite, Faded(t.light));
    Sparks(glints, 1.0f, 2.0f, 0.3f, 0.45f, 0.2f, 0.3f);
    glints.angularVelocity = {-360.0f, 360.0f};
    ParticleEmitter& sparks = b.Burst("fx_spark", 12, t.light, Faded(t.main));
    Sparks(sparks, 2.5f, 4.5f, 0.3f, 0.5f, 0.16f, 0.28f);
    sparks.gravity = {0.0f, -4.0f};
    sparks.endSizeFactor = 0.3f;
    ParticleEmitter& shards = b.Burst("fx_shard", 8, t.main, Faded(t.main));
    Sparks(shards, 1.5f, 3.2f, 0.45f, 0.65f, 0.2f, 0.3f);
    Tumble(shards, 9.0f);
    shards.endSizeFactor = 0.6f;
    b.Finish();
}

// A line sweep: the jewel gathers light, then two heads run to the board's edges leaving a beam
// behind them. `width` in cells; `delay` and `speed` follow the wave the effect shows.
void LineSweep(FxBuilder& b, const Tint& t, float width, float delay, float speed, int trailCapacity) {
    // The charge grows and brightens for exactly the delay, so it peaks as the burst and heads set
    // off. The crash combo passes a delay of 0 and gets no charge.
    if (delay > 0.0f) {
        FxFlash& charge = b.Flash("fx_glow", {1.6f, 1.6f}, t.light);
        charge.fromScale = {0.5f, 0.5f};
        charge.toScale = {1.2f, 1.2f};
        charge.moveSeconds = delay;
        charge.ease = Ease::InQuad;
        charge.fromAlpha = 0.2f;
        charge.toAlpha = 1.0f;
        charge.fadeSeconds = delay;
    }
    FxFlash& core = b.Flash("fx_burst", {width * 1.4f, width * 1.4f}, t.light, nullptr, 1);
    Pop(core, 0.4f, 1.2f, 0.3f, 1.0f);
    // Set after Pop, which doesn't touch the delay, so the burst keeps its own 0.3 s and only
    // starts later.
    core.delaySeconds = delay;
    // One beam and one head per direction. Both get the same delay, side and speed, which keeps
    // the beam's end level with its head.
    for (int side : {-1, 1}) {
        FxFlash& beam = b.Flash("fx_beam", {1.0f, 0.7f * width}, t.main);
        beam.delaySeconds = delay;
        beam.spanSide = side;
        // The beam's centre runs to half of the span while the head covers all of it, so the beam
        // stretches out from the jewel instead of sliding away from it.
        beam.spanFromOffset = 0.0f;
        beam.spanToOffset = 0.5f;
        beam.spanWidth = true;
        beam.spanSpeed = speed;
        // Linear easing holds the speed constant, so the sweep keeps pace with the wave it shows.
        // At 16 cells per second, 8 cells take 0.5 s; at the crash speed of 8 they take 1 s.
        beam.ease = Ease::Linear;
        // Only the length changes as the beam runs; its thickness stays at 0.7 of the width.
        beam.fromScale.y = beam.toScale.y = 1.0f;
        beam.fromAlpha = 1.0f;
        // The run's length depends on how far the edge is, so the fade is tied to the end of the
        // move rather than to a fixed delay.
        beam.fadeAfterMove = true;
        beam.fadeSeconds = 0.25f;
        FxFlash& head = b.Flash("fx_glow", {0.9f * width, 0.9f * width}, t.light, nullptr, 1);
        head.delaySeconds = delay;
        head.spanSide = side;
        head.spanSpeed = speed;
        head.ease = Ease::Linear;
        head.fromAlpha = 1.0f;
        head.fadeAfterMove = true;
        head.fadeSeconds = 0.12f;
        // At 60 sparks a second living 0.2 to 0.35 s, between 12 and 21 are alive at once. The
        // callers' capacities of 20 and 24 are on that scale, so a higher rate or a longer life
        // needs a larger capacity too.
        ParticleEmitter& trail = b.Trail("fx_spark", trailCapacity, 60.0f, t.light, Faded(t.main), head);
        Sparks(trail, 0.3f, 1.4f, 0.2f, 0.35f, 0.14f, 0.24f * width);
        trail.shapeRadius = 0.2f * width;
        trail.endSizeFactor = 0.3f;
    }
    b.Finish();
}

// A crash jewel: a burst and a ring as wide as its blast, stars thrown out, warm shards.
void CrashBlast(FxBuilder& b, float reach, Color tint, Color light) {
    // The final sizes are sprite size times scale. With a reach of 2.5 the burst grows to 2 x 2.25
    // = 4.5 cells and the ring to 5.5; with a reach of 4 they grow to 7.2 and 8.8.
    Pop(b.Flash("fx_glow", {2.0f, 2.0f}, light), 0.5f, 1.6f, 0.3f, 1.0f);
    Pop(b.Flash("fx_burst", {2.0f, 2.0f}, kWhite, nullptr, 1), 0.3f, reach * 0.9f, 0.35f, 1.0f, Ease::OutCubic);
    Pop(b.Flash("fx_ring", {1.0f, 1.0f}, tint), 0.5f, reach * 2.2f, 0.45f, 0.9f, Ease::OutCubic);
    ParticleEmitter& stars = b.Burst("fx_star", 16, light, Faded(tint));
    Sparks(stars, 3.5f, 7.0f, 0.3f, 0.5f, 0.2f, 0.34f);
    stars.angularVelocity = {-360.0f, 360.0f};
    stars.endSizeFactor = 0.4f;
    ParticleEmitter& shards = b.Burst("fx_shard", 10, tint, Faded(tint));
    Sparks(shards, 2.0f, 4.5f, 0.45f, 0.7f, 0.22f, 0.34f);
    Tumble(shards, 9.0f);
    b.Finish();
}

// A layer or block breaking: its own pieces thrown up and falling, over a soft flash.
struct Debris {
    const char* sprite;
    int count;
    // White leaves the sprite's own colours as drawn; the plain shapes such as fx_shard get their
    // colour from here.
    Color tint;
    float fall;       // gravity, cells per second squared
    float sizeMin, sizeMax;
    // Turned off for round drops, which then fall by the same gravity but without spin.
    bool tumble = true;
};
// Ends with Finish, so recipes add their other pieces before calling it; a piece added later would
// not count towards the return time. Both Debris are only read during the call, so temporaries and
// locals will do.
void Break(FxBuilder& b, Color flash, const Debris& main, const Debris* extra = nullptr) {
    Pop(b.Flash("fx_glow", {1.4f, 1.4f}, flash), 0.5f, 1.2f, 0.25f, 0.8f);
    for (const Debris* d : {&main, extra}) {
        if (!d) continue;
        ParticleEmitter& e = b.Burst(d->sprite, d->count, d->tint, Faded(d->tint));
        // The pieces live long enough to arc: one thrown straight up at 3.5 against a fall of 10
        // peaks after 0.35 s, about 0.6 cells up, and drops for the rest of its 0.45 to 0.75 s.
        Sparks(e, 1.5f, 3.5f, 0.45f, 0.75f, d->sizeMin, d->sizeMax);
        e.directionDegrees = 90.0f;
        e.spreadDegrees = 220.0f;  // mostly upward, so the pieces arc and fall
        e.shapeRadius = 0.25f;
        if (d->tumble) Tumble(e, d->fall);
        else e.gravity = {0.0f, -d->fall};
    }
    b.Finish();
}

// A puff that swells and drifts (dust, sand).
void Puff(FxBuilder& b, Color tint, int count) {
    ParticleEmitter& e = b.Burst("fx_sand_puff", count, tint, Faded(tint));
    Sparks(e, 0.4f, 1.1f, 0.5f, 0.8f, 0.35f, 0.55f);
    e.shapeRadius = 0.3f;
    e.endSizeFactor = 1.8f;
    e.startRotation = {0.0f, 360.0f};
}

// Rising bubbles and a twinkle (pearls, anchors, octopus jewels).
void Bubbles(FxBuilder& b, int count, Color tint) {
    ParticleEmitter& e = b.Burst("fx_bubble", count, tint, Faded(tint));
    Sparks(e, 0.6f, 1.6f, 0.6f, 0.9f, 0.16f, 0.3f);
    e.directionDegrees = 90.0f;
    e.spreadDegrees = 120.0f;
    e.shapeRadius = 0.3f;
    // Gravity points up here, so the bubbles gain speed as they rise.
    e.gravity = {0.0f, 1.5f};
}

// Doesn't call Finish, and returns the emitter so that recipes can override its sizes, direction
// or gravity first.
ParticleEmitter& Twinkle(FxBuilder& b, int count, Color from, Color to, float speedMax = 3.0f) {
    ParticleEmitter& e = b.Burst("fx_star", count, from, Faded(to));
    Sparks(e, 1.0f, speedMax, 0.35f, 0.6f, 0.18f, 0.3f);
    e.angularVelocity = {-300.0f, 300.0f};
    e.endSizeFactor = 0.3f;
    return e;
}

using Recipe = std::function<void(FxBuilder&)>;

// The recipes run long after this function has returned, so they capture the local colours by
// value; a reference would dangle.
void AddLayerRecipes(std::map<std::string, Recipe>& r) {
    // The debris sprites carry their own colours and are drawn untinted.
    const Color syrup = Color::Hex(0xD8337E), sand = Color::Hex(0xFFF4E0);
    r["Fx/HoneyExplosion"] = [=](FxBuilder& b) {
        Break(b, Color::Hex(0xFFE58A), {"fx_honey_drop", 10, kWhite, 10.0f, 0.2f, 0.3f, false});
    };
    r["Fx/SyrupExplosion"] = [=](FxBuilder& b) {
        // Drops as soft blobs of the syrup's own pink; the drop sprite is amber.
        const Debris flecks{"fx_shard", 5, Color::Hex(0xFF9CC8), 9.0f, 0.14f, 0.22f};
        Break(b, Color::Hex(0xFF9CC8), {"fx_glow", 10, syrup, 10.0f, 0.22f, 0.34f, false}, &flecks);
    };
    r["Fx/DustExplosion"] = [=](FxBuilder& b) {
        // Comes before Break, whose Finish has to see the puff as well.
        Puff(b, sand, 5);
        const Debris grit{"fx_shard", 6, Color::Hex(0x8A6426), 8.0f, 0.12f, 0.2f};
        Break(b, Color::Hex(0xFFF4D4), grit);
    };
    r["Fx/IceExplosion"] = [=](FxBuilder& b) {
        Pop(b.Flash("fx_ring", {1.0f, 1.0f}, Color::Hex(0xA6E4FA)), 0.5f, 1.4f, 0.3f);
        const Debris glint{"fx_spark", 6, kWhite, 4.0f, 0.14f, 0.24f};
        Break(b, Color::Hex(0xA6E4FA), {"fx_ice_shard", 12, kWhite, 9.0f, 0.22f, 0.34f}, &glint);
    };
    r["Fx/ChainExplosion"] = [=](FxBuilder& b) {
        const Debris glint{"fx_spark", 6, kWhite, 4.0f, 0.14f, 0.22f};
        Break(b, Color::Hex(0xFFFFFF), {"fx_chain_link", 6, kWhite, 11.0f, 0.26f, 0.34f}, &glint);
    };
    r["Fx/BarrelExplosion"] = [=](FxBuilder& b) {
        Puff(b, Color::Hex(0xD8B890), 3);
        Break(b, Color::Hex(0xEAB67A), {"fx_wood_chip", 10, kWhite, 10.0f, 0.24f, 0.36f});
    };
    r["Fx/WoodenBoxExplosion"] = [=](FxBuilder& b) {
        Puff(b, Color::Hex(0xD8B890), 3);
        const Debris splinters{"fx_shard", 6, Color::Hex(0xEAB67A), 9.0f, 0.14f, 0.22f};
        Break(b, Color::Hex(0xEAB67A), {"fx_wood_chip", 12, kWhite, 10.0f, 0.26f, 0.38f}, &splinters);
    };
    r["Fx/OrangeExplosion"] = [=](FxBuilder& b) {
        const Debris peel{"fx_shard", 6, Color::Hex(0xFF9A2E), 9.0f, 0.18f, 0.28f};
        Break(b, Color::Hex(0xFFE3A0), {"fx_honey_drop", 10, kWhite, 10.0f, 0.18f, 0.28f, false}, &peel);
    };
    r["Fx/CrystalExplosion"] = [=](FxBuilder& b) {
        Twinkle(b, 6, kWhite, Color::Hex(0x9FE8FF));
        Break(b, Color::Hex(0xE8FDFF), {"fx_shard", 10, Color::Hex(0xC8F4FF), 9.0f, 0.2f, 0.3f});
    };
    // The bubbles last longest among the emitters here, 0.05 + 0.9 = 0.95 s, so the pearl returns
    // no sooner than 1.0 s after it starts.
    r["Fx/PearlGetParticle"] = [=](FxBuilder& b) {
        Pop(b.Flash("fx_ring", {1.0f, 1.0f}, Color::Hex(0xFFC8E8)), 0.5f, 1.5f, 0.35f);
        Bubbles(b, 8, Color::Hex(0xE8FBFF));
        Twinkle(b, 6, kWhite, Color::Hex(0xFFC8E8));
        Pop(b.Flash("fx_glow", {1.4f, 1.4f}, Color::Hex(0xF6EEF4)), 0.5f, 1.2f, 0.3f);
        b.Finish();
    };
    r["Fx/SilverCoinParticle"] = [=](FxBuilder& b) {
        Pop(b.Flash("fx_glow", {1.4f, 1.4f}, kWhite), 0.5f, 1.3f, 0.3f);
        Pop(b.Flash("fx_ring", {1.0f, 1.0f}, Color::Hex(0xD4DBE6)), 0.5f, 1.6f, 0.35f);
        Twinkle(b, 10, kWhite, Color::Hex(0x8E98AA), 3.5f);
        b.Finish();
    };
    r["Fx/CollectableExplosion"] = [=](FxBuilder& b) {
        Pop(b.Flash("fx_ring", {1.0f, 1.0f}, Color::Hex(0xA8B8CC)), 0.5f, 1.8f, 0.4f);
        Bubbles(b, 12, Color::Hex(0xD6FDFF));
        b.Finish();
    };
}

// Keys must match FxPool's paths letter for letter, including the small b in
// "Fx/ColorbombLaserParticle". A misspelt key is never looked up, and its pool quietly plays an
// empty effect.
void AddBombAndMarkRecipes(std::map<std::string, Recipe>& r) {
    const Color magenta = Color::Hex(0xF05CFF), lilac = Color::Hex(0xF4D8FF);
    r["Fx/CrashJewelExplosion"] = [=](FxBuilder& b) { CrashBlast(b, 2.5f, Color::Hex(0xFFB347), kGold); };
    r["Fx/CrashCrashExplosion"] = [=](FxBuilder& b) { CrashBlast(b, 4.0f, Color::Hex(0xFF8A3D), kGold); };
    r["Fx/ColorBombExplosion"] = [=](FxBuilder& b) {
        FxFlash& burst = b.Flash("fx_burst", {2.4f, 2.4f}, kWhite, nullptr, 1);
        burst.blinding = true;
        Pop(burst, 0.3f, 2.6f, 0.4f, 1.0f, Ease::OutCubic);
        FxFlash& ring = b.Flash("fx_ring", {1.0f, 1.0f}, magenta);
        ring.blinding = true;
        Pop(ring, 0.5f, 6.0f, 0.5f, 0.9f, Ease::OutCubic);
        ParticleEmitter& gold = Twinkle(b, 14, kGold, Color::Hex(0xFF9A2E), 7.0f);
        // Replaces the 0.18 to 0.3 that Twinkle set, so it has to follow that call.
        gold.startSize = {0.24f, 0.4f};
        ParticleEmitter& pink = Twinkle(b, 14, lilac, magenta, 6.0f);
        pink.startSize = {0.2f, 0.34f};
        b.Finish();
    };
    // Held by the board while the bomb fires, and handed back by it; the return time is a safety.
    r["Fx/ColorBombStartPool"] = [=](FxBuilder& b) {
        // Every piece in this recipe loops, so Finish finds no end among them. Without the 10 s
        // passed to it, the effect would go back after 0.05 s.
        FxFlash& glow = b.Flash("fx_glow", {1.8f, 1.8f}, lilac);
        glow.looping = true;
        glow.fromScale = {0.9f, 0.9f};
        glow.toScale = {1.3f, 1.3f};
        glow.moveSeconds = 0.5f;
        glow.ease = Ease::InOutSine;
        glow.fromAlpha = 0.9f;
        glow.toAlpha = 0.4f;
        glow.fadeSeconds = 0.5f;
        FxFlash& ring = b.Flash("fx_ring", {1.0f, 1.0f}, magenta);
        // The ring closes in from 2.2 to 0.6 while it fades in, so each loop reads as light drawn
        // towards the bomb.
        ring.looping = true;
        ring.fromScale = {2.2f, 2.2f};
        ring.toScale = {0.6f, 0.6f};
        ring.moveSeconds = 0.5f;
        ring.ease = Ease::InQuad;
        ring.fromAlpha = 0.0f;
        ring.toAlpha = 0.9f;
        ring.fadeSeconds = 0.5f;
        ParticleEmitter& motes = b.Burst("fx_star", 20, kWhite, Faded(magenta));
        // Turns the burst into a steady stream: the single release is cleared and a rate takes its
        // place. At 25 a second living at most 0.7 s, about 17 motes are alive, within the
        // capacity of 20.
        motes.looping = true;
        motes.duration = 1.0f;
        motes.bursts.clear();
        motes.rateOverTime = 25.0f;
        motes.shapeRadius = 0.9f;
        Sparks(motes, 0.2f, 0.6f, 0.4f, 0.7f, 0.14f, 0.24f);
        b.Finish(10.0f);
    };
    r["Fx/ColorBombHitPool"] = [=](FxBuilder& b) {
        Pop(b.Flash("fx_glow", {1.2f, 1.2f}, kWhite), 0.4f, 1.1f, 0.2f, 1.0f);
        Twinkle(b, 6, kWhite, magenta, 2.5f);
        b.Finish();
    };
    r["Fx/ColorbombLaserParticle"] = [=](FxBuilder& b) {
        // Put at its target and turned toward the bomb; the beam spans the distance.
        FxFlash& laser = b.Flash("fx_laser", {1.0f, 0.45f}, kWhite);
        laser.spanSide = 1;
        // Centred halfway along the span at full width from the start, so the laser joins both
        // ends at once. Only its thickness opens, from 0.3 to 1 of 0.45 cells, and the fade waits
        // until it has.
        laser.spanFromOffset = laser.spanToOffset = 0.5f;
        laser.spanWidth = true;
        laser.spanFromWidth = laser.spanToWidth = 1.0f;
        laser.fromScale.y = 0.3f;
        laser.toScale.y = 1.0f;
        laser.moveSeconds = 0.1f;
        laser.fromAlpha = 1.0f;
        laser.fadeDelaySeconds = 0.12f;
        laser.fadeSeconds = 0.18f;
        Pop(b.Flash("fx_glow", {0.9f, 0.9f}, lilac, nullptr, 1), 0.4f, 1.0f, 0.25f, 1.0f);
        b.Finish();
    };
    r["Fx/ColorBombMergePool"] = [=](FxBuilder& b) {
        FxFlash& burst = b.Flash("fx_burst", {2.0f, 2.0f}, lilac);
        burst.blinding = true;
        Pop(burst, 0.3f, 1.6f, 0.35f, 1.0f);
        Twinkle(b, 12, kWhite, magenta, 4.0f);
        b.Finish();
    };
    r["Fx/SpawnParticles"] = [=](FxBuilder& b) {
        FxFlash& ring = b.Flash("fx_ring", {1.0f, 1.0f}, kGold);
        Pop(ring, 1.8f, 0.8f, 0.3f, 0.9f, Ease::OutCubic);  // closes in on the new special jewel
        Twinkle(b, 8, kWhite, kGold, 2.0f);
        b.Finish();
    };
    r["Fx/RandomJewelParticle"] = [=](FxBuilder& b) {
        Pop(b.Flash("fx_glow", {1.4f, 1.4f}, Color::Hex(0xD6FDFF)), 0.5f, 1.2f, 0.3f);
        Bubbles(b, 8, Color::Hex(0xD6FDFF));
        Twinkle(b, 6, kWhite, Color::Hex(0xE8BCFF), 2.0f);
        b.Finish();
    };
    r["Fx/ComplimentTextPool"] = [=](FxBuilder& b) {
        ParticleEmitter& e = Twinkle(b, 16, kGold, Color::Hex(0xFFB347), 4.0f);
        e.directionDegrees = 90.0f;
        e.spreadDegrees = 160.0f;
        e.gravity = {0.0f, -3.0f};
        b.Finish();
    };
    r["Fx/MissionCountParticle"] = [=](FxBuilder& b) {
        Pop(b.Flash("fx_glow", {1.0f, 1.0f}, kGold), 0.4f, 1.1f, 0.25f);
        Twinkle(b, 6, kWhite, kGold, 2.0f);
        b.Finish();
    };
}

void AddJewelRecipes(std::map<std::string, Recipe>& r) {
    for (const Tint& t : kJewelTints) {
        // A std::string, so that the literals around it can be joined with +.
        const std::string c = t.name;
        // Each lambda holds its own copy of the tint, independent of the loop variable.
        r["Fx/" + c + "JewelExplosion"] = [t](FxBuilder& b) { JewelBurst(b, t); };
        r["Fx/" + c + "HorizontalExplosion"] = [t](FxBuilder& b) {
            LineSweep(b, t, 1.0f, kLineDelaySeconds, kLineSpeed, 20);
        };
        r["Fx/" + c + "VerticalExplosion"] = [t](FxBuilder& b) {
            // LineSweep builds along the root's local x axis, and turning the root turns the whole
            // sweep upright. FxPool::Spawn sets only the position, so the turn survives placing.
            b.Root().transform().localRotation = 90.0f;
            LineSweep(b, t, 1.0f, kLineDelaySeconds, kLineSpeed, 20);
        };
        // The crash-with-line combo: three rows (or columns) wide and slower.
        r["Fx/" + c + "HorizontalCrashExplosion"] = [t](FxBuilder& b) {
            // With no delay there is no charge. The width of 2.4 gives a beam 1.68 cells thick,
            // heads of 2.16 and a burst sprite of 3.36.
            LineSweep(b, t, 2.4f, 0.0f, kCrashLineSpeed, 24);
        };
        r["Fx/" + c + "VerticalCrashExplosion"] = [t](FxBuilder& b) {
            b.Root().transform().localRotation = 90.0f;
            LineSweep(b, t, 2.4f, 0.0f, kCrashLineSpeed, 24);
        };
    }
}
}  // namespace

// Driven by FxPool's table and not by the map, so a recipe whose path has no row there is never
// registered.
void RegisterEffectTemplates(World& world) {
    std::map<std::string, Recipe> recipes;
    AddJewelRecipes(recipes);
    AddLayerRecipes(recipes);
    AddBombAndMarkRecipes(recipes);
    for (const FxPool::Entry& e : FxPool::Entries()) {
        const std::string path(e.templatePath);
        const auto found = recipes.find(path);
        // Every pool has a recipe; one without stays an empty effect that returns at once.
        const Recipe recipe = found != recipes.end() ? found->second : Recipe{[](FxBuilder& b) { b.Finish(); }};
        // Path and recipe are captured by copy because the map is gone once this function returns.
        // The recipe runs again for each object built, so it must not keep state between runs.
        world.RegisterTemplate(path, [path, recipe](World& w, GameObject* parent) -> GameObject& {
            FxBuilder builder(w, path, parent);
            recipe(builder);
            // The builder holds only references, so the objects it made outlive it.
            return builder.Root();
        });
    }
}

}  // namespace Veldane::Game::Common
