/*
 * Refills a render list from the world, ready to be drawn.
 */
#include "engine/Renderer.h"

#include "engine/World.h"

namespace Veldane::Engine {

void CollectFrame(World& world, RenderList& list) {
    list.Clear();
    world.Render(list);
    list.Sort();
}

}  // namespace Veldane::Engine
