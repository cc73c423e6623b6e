#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Veldane::Engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace Veldane::Engine

namespace Veldane::Game::UI {

// A recycling vertical list: a fixed set of cell nodes (the children of `content` when it first
// runs) shows `maxIndex` items, `maxPerLine` to a row. Rows that scroll out at one end move to the
// other end and are initialised with their new item index.
class UIWrapScrollView : public Engine::Component {
public:
    Engine::ScrollRect* scrollRect = nullptr;  // non-owning; the view around `content`
    Engine::RectTransform* content = nullptr;  // non-owning; anchored to the view's top
    int maxPerLine = 1;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    int minIndex = 0;
    int maxIndex = 0;
    // A cell node and the item it shows now; a negative index asks for the cell to hide.
    std::function<void(Engine::GameObject&, int)> onInitializeItem;
    std::vector<Engine::RectTransform*> children;
    Engine::Vec2 viewSize{};  // the working size: the cells' width by their height less one row
    Engine::Vec2 lastContentPosition{};
    bool hasTargetY = false;
    float targetY = 0.0f;
    float addContentY = 0.0f;  // extra content height below the rows
    float topPadding = 0.0f;   // room above the first row (for what hangs over its items)
    float contentHalf = 0.0f;

    void Start() override;
    void LateUpdate() override;
    // Lays the cells out again, initialises them from item 0 and returns the content to the top.
    void Reset();

    // The content height for the current item count.
    float ContentHeight() const;
    // Where cell slot `row`, `column` sits in the content (relative to its centre).
    Engine::Vec2 CellPosition(int row, int column) const;
    // The item index shown at a content position laid out by CellPosition.
    int IndexAt(Engine::Vec2 position) const;
    // Moves the cells that left the view to the other end (done every frame the content moved).
    void WrapContent();

private:
    void Layout();
    int CellRows() const;
    bool started = false;
};

}  // namespace Veldane::Game::UI
