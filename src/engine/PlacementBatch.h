#pragma once
#include <cstdint>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Veldane::Engine {

// Bit for bit the same float: unlike ==, tells -0 from +0 (either may be printed or divided by).
inline bool SameBits(float a, float b) {
    uint32_t ua = 0, ub = 0;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    return ua == ub;
}
inline bool SameBits(Vec2 a, Vec2 b) {
    static_assert(sizeof(Vec2) == sizeof(uint64_t));
    uint64_t ua = 0, ub = 0;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    return ua == ub;
}

// Places many transforms in a row, as Transform::SetPosition does and to the same floats, while
// none of their parents moves: the chain above a parent is looked up once, not once per call (a
// settled board puts every piece back on its cell this way).
//
// A batch kept from pass to pass (Begin starts each) also keeps the chains it looked up, each
// checked again once a pass and renewed when a step of it has moved. A transform placed with
// Place carries a note of what it was given; where a later pass finds the note still true (the
// same request, the same parent, its chain unmoved, the position as it was left), placing it
// again would write what is already there: Holds says so.
class PlacementBatch {
public:
    struct Note {
        Vec2 world{};  // what was asked for
        Vec2 local{};  // what was written
        const Transform* parent = nullptr;
        uint64_t generation = 0;  // of the parent's chain when written; 0: no note
        int slot = 0;             // where the batch keeps that chain
    };

    void Begin() { ++pass; }
    void SetPosition(Transform& transform, Vec2 world);
    // SetPosition, keeping `note` true of what it wrote.
    void Place(Transform& transform, Vec2 world, Note& note);
    // Placing `transform` at `world` would change nothing.
    bool Holds(const Transform& transform, Vec2 world, const Note& note) {
        if (note.generation == 0 || note.parent != transform.parentTransform || !SameBits(note.world, world) ||
            !SameBits(transform.localPosition, note.local))
            return false;
        if (checkedPass[note.slot] != pass) Check(note.slot);
        // Numbers are never given twice, so this is the chain the note was written under, unmoved.
        if (generations[note.slot] != note.generation) return false;
#ifndef NDEBUG
        AssertHeld(transform, world);
#endif
        return true;
    }

private:
    static constexpr int kMaxDepth = 8;
    static constexpr int kParents = 64;  // enough for every pool holder of the pieces
    struct Step {
        const Transform* transform = nullptr;
        Vec2 position{};
        float rotation = 0.0f;
        Vec2 scale{};
    };
    struct Chain {
        Step steps[kMaxDepth];  // the parent and its ancestors that move a point, nearest first
        int depth = -1;         // steps written, of kMaxDepth; -1: too deep to keep
    };
    // The chain above `parent`, checked in this pass, and its slot (on entry, the slot to try
    // first); null when there is no room or it is too deep.
    const Chain* Find(const Transform* parent, int& slot);
    // Renews the kept chain of `slot` (under a new number) if a step of it has moved.
    void Check(int slot);
#ifndef NDEBUG
    static void AssertHeld(const Transform& transform, Vec2 world);
#endif

    // The parents apart from their chains: a piece's parent is looked up in one short array.
    const Transform* parents[kParents] = {};
    uint64_t generations[kParents] = {};
    uint32_t checkedPass[kParents] = {};
    Chain chains[kParents];
    int used = 0;
    uint32_t pass = 1;
};

}  // namespace Veldane::Engine
