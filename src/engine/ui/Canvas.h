#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/RenderList.h"
#include "engine/ui/UiFrame.h"

namespace Veldane::Engine {

class Graphic;
class World;

// The topmost graphic under a screen point, and where it sits.
struct UiHit {
    Graphic* graphic = nullptr;
    int sortOrder = 0;
    int canvasIndex = 0;
    int sequence = 0;  // hierarchy order within its canvas walk
};

// Root of a UI tree drawn over the world. A root canvas covers the screen: its size in canvas units
// is the screen size divided by the scale factor, which fits the reference resolution to the
// screen by width, by height or in between (`matchWidthOrHeight` 0 = width, 1 = height, blended
// logarithmically). Its own transform is ignored.
// Everything under it draws in hierarchy order (parents below children, earlier siblings below
// later ones); canvases draw by `sortOrder`, then in the order they were enabled. A canvas nested in
// another is drawn inline unless `overrideSorting` gives its subtree its own sort order; it
// always has its own raycaster switch for the graphics nearest to it.
class Canvas : public Component, public Drawable {
public:
    Canvas() { SetReceivesUpdates(false); }

    Vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    bool raycasterEnabled = true;  // off: the graphics nearest to this canvas take no input

    float scaleFactor() const;  // screen pixels per canvas unit
    Vec2 canvasSize() const;    // in canvas units
    CanvasSpace space() const;
    UiFrame RootFrame() const;
    bool isRootCanvas() const;

    void Submit(RenderList& list) override;

    // The topmost raycast target under `screen` over every enabled root canvas of `world`.
    static bool Raycast(const World& world, Vec2 screen, UiHit& hit);
    // Enabled canvases of every world, in the order they were enabled.
    static const std::vector<Canvas*>& All() { return Enabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<Canvas*>& Enabled();
    int IndexOf() const;
    void Unregister();
};

}  // namespace Veldane::Engine
