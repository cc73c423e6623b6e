#include "engine/PlacementBatch.h"

#include <atomic>
#include <cassert>

namespace Veldane::Engine {

namespace {
// Every chain a batch looks up gets a number of its own, so a note can never match a chain
// that was renewed since, nor one of another batch.
std::atomic<uint64_t> nextGeneration{1};
}  // namespace

void PlacementBatch::Check(int slot) {
    checkedPass[slot] = pass;
    Chain& kept = chains[slot];
    // Walked step by step against what is kept; only a chain that moved is written again.
    int depth = 0;
    bool same = kept.depth >= 0;
    const Transform* t = parents[slot];
    for (; t && same; t = t->parentTransform) {
        if (t->IsIdentity()) continue;
        const Step& s = kept.steps[depth];
        same = depth < kept.depth && s.transform == t && SameBits(s.position, t->localPosition) &&
               SameBits(s.rotation, t->localRotation) && SameBits(s.scale, t->localScale);
        ++depth;
    }
    if (same && depth == kept.depth) return;
    generations[slot] = nextGeneration.fetch_add(1, std::memory_order_relaxed);
    kept.depth = 0;
    for (t = parents[slot]; t; t = t->parentTransform) {
        if (t->IsIdentity()) continue;
        if (kept.depth == kMaxDepth) {
            kept.depth = -1;
            return;
        }
        kept.steps[kept.depth++] = {t, t->localPosition, t->localRotation, t->localScale};
    }
}

const PlacementBatch::Chain* PlacementBatch::Find(const Transform* parent, int& slot) {
    // A transform's parent seldom changes: the slot of its last note is the first one looked at.
    if (slot < 0 || slot >= used || parents[slot] != parent) slot = -1;
    for (int i = 0; i < used && slot < 0; ++i)
        if (parents[i] == parent) slot = i;
    if (slot < 0) {
        if (used == kParents) return nullptr;
        slot = used++;
        parents[slot] = parent;
        chains[slot].depth = -1;  // nothing kept yet: Check fills it in
        Check(slot);
    } else if (checkedPass[slot] != pass) {
        Check(slot);
    }
    return chains[slot].depth >= 0 ? &chains[slot] : nullptr;
}

void PlacementBatch::SetPosition(Transform& transform, Vec2 world) {
    Note note;
    Place(transform, world, note);
}

void PlacementBatch::Place(Transform& transform, Vec2 world, Note& note) {
    note.generation = 0;
    const Transform* p = transform.parentTransform;
    int slot = note.slot;
    const Chain* chain = p ? Find(p, slot) : nullptr;
    if (!chain) {
        transform.SetPosition(world);  // no parent, or a chain not kept: the plain way
        return;
    }
    Vec2 local = world;
    for (int k = chain->depth; k > 0;) local = chain->steps[--k].transform->UndoLocal(local);
    transform.localPosition = local;
    note = {world, local, p, generations[slot], slot};
}

#ifndef NDEBUG
void PlacementBatch::AssertHeld(const Transform& transform, Vec2 world) {
    const Vec2 again = transform.parentTransform ? transform.parentTransform->InverseTransformPoint(world) : world;
    assert(SameBits(again, transform.localPosition));
}
#endif

}  // namespace Veldane::Engine
