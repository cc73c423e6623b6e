/*
 * Puts submitted items into drawing order; a key counts only when those before it tie, so World
 * layer 9 still precedes Screen layer 0.
 */
#include "engine/RenderList.h"

#include <algorithm>

namespace Veldane::Engine {

void RenderList::Sort() {
    std::stable_sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.space != b.space) return a.space == RenderSpace::World;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
}

}  // namespace Veldane::Engine
