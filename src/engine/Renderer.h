#pragma once
#include "engine/RenderList.h"
#include "engine/RenderView.h"

namespace Veldane::Engine {

class World;

// A backend that draws a frame's sorted render list through the world camera's view.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Draw(const RenderList& sorted, const RenderView& view) = 0;
};

// Asks every active drawable of `world` to submit into `list` (cleared first) and sorts it.
void CollectFrame(World& world, RenderList& list);

}  // namespace Veldane::Engine
