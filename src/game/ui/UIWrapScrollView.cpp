/*
 * Shows a long grid of items with a small set of cells that are moved and refilled as the content
 * scrolls. Start gathers the cells, and Reset lays them out and assigns their first items. From
 * then on LateUpdate calls WrapContent when the content has moved or a target position is pending.
 * A cell's item index is not stored: IndexAt works it out from the cell's position, so cells must
 * stay on the grid that CellPosition defines.
 */
#include "game/ui/UIWrapScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Veldane::Game::UI {

namespace {
constexpr int kMaxWrapsPerFrame = 64;  // a jump across the whole list still settles in one frame
}

// Rows rounded up: 10 cells at 4 per line make 3.
int UIWrapScrollView::CellRows() const {
    const int perLine = std::max(1, maxPerLine);
    return (static_cast<int>(children.size()) + perLine - 1) / perLine;
}

float UIWrapScrollView::ContentHeight() const {
    const int perLine = std::max(1, maxPerLine);
    const int rows = (std::max(0, maxIndex) + perLine - 1) / perLine;
    float view = 0.0f;
    if (scrollRect)
        if (auto* rt = scrollRect->gameObject().GetComponent<Engine::RectTransform>())
            view = rt->frame().rectSize.y;
    return std::max(view, static_cast<float>(rows) * cellHeight + topPadding) + addContentY;
}

// Measured from the content's centre with y upward, as the cells are anchored there. It uses
// contentHalf, so Layout must have run since the content's height last changed.
Engine::Vec2 UIWrapScrollView::CellPosition(int row, int column) const {
    const float centre = 0.5f * static_cast<float>(std::max(1, maxPerLine) - 1);
    return {cellWidth * (static_cast<float>(column) - centre),
            contentHalf - topPadding - 0.5f * cellHeight - cellHeight * static_cast<float>(row)};
}

// The inverse of CellPosition; rounding absorbs float error. Positions above row 0 give a negative
// index. Both cell sizes must be nonzero.
int UIWrapScrollView::IndexAt(Engine::Vec2 position) const {
    const float centre = 0.5f * static_cast<float>(std::max(1, maxPerLine) - 1);
    const int row = static_cast<int>(
        std::lround((contentHalf - topPadding - 0.5f * cellHeight - position.y) / cellHeight));
    const int column = static_cast<int>(std::lround(position.x / cellWidth + centre));
    return column + row * std::max(1, maxPerLine);
}

void UIWrapScrollView::Start() {
    started = true;
    // Cells given beforehand are kept. Otherwise each direct child with a RectTransform becomes a
    // cell, so the content should then hold nothing else.
    if (children.empty() && content)
        for (Engine::Transform* child : content->transform().children())
            if (auto* rt = child->gameObject().GetComponent<Engine::RectTransform>()) children.push_back(rt);
    Reset();
}

void UIWrapScrollView::Layout() {
    if (!content) return;
    // The content hangs from the top of the view and scrolls down through positive y.
    content->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    content->pivot = {0.5f, 1.0f};
    const float height = ContentHeight();
    content->sizeDelta = {cellWidth * static_cast<float>(std::max(1, maxPerLine)), height};
    // Set before the loop below, since CellPosition depends on it.
    contentHalf = height * 0.5f;
    viewSize = {cellWidth * static_cast<float>(std::max(1, maxPerLine)),
                cellHeight * static_cast<float>(std::max(0, CellRows() - 1))};
    const int perLine = std::max(1, maxPerLine);
    for (size_t i = 0; i < children.size(); ++i) {
        Engine::RectTransform* cell = children[i];
        cell->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        cell->SetAnchoredPosition(CellPosition(static_cast<int>(i) / perLine, static_cast<int>(i) % perLine));
    }
}

void UIWrapScrollView::Reset() {
    Layout();
    for (size_t i = 0; i < children.size(); ++i) {
        const int index = static_cast<int>(i);
        // Cells past the last item stay hidden until they wrap onto one.
        const bool shown = minIndex == maxIndex ? true : index >= minIndex && index < maxIndex;
        // Equal minIndex and maxIndex mean no limits, so every cell is shown; otherwise -1 marks a
        // cell without an item.
        if (onInitializeItem) onInitializeItem(children[i]->gameObject(), shown ? index : -1);
    }
    if (content) content->SetAnchoredPosition({0.0f, 0.0f});
    lastContentPosition = content ? content->anchoredPosition() : Engine::Vec2{};
}

void UIWrapScrollView::WrapContent() {
    if (!content || children.empty()) return;
    // Moving by whole rows of cells keeps a cell's column and brings it to a row the others have
    // left.
    const float span = cellHeight * static_cast<float>(CellRows());
    const float contentY = content->anchoredPosition().y;
    for (Engine::RectTransform* cell : children) {
        for (int step = 0; step < kMaxWrapsPerFrame; ++step) {
            const Engine::Vec2 at = cell->anchoredPosition();
            // Distance from a line half of viewSize below the view's top. With 5 rows of cells 100
            // high, 4 per line and no padding, span is 500 and viewSize.y 400: scrolled by 101,
            // row 0 has d = 251, past 250, and moves down to row 5, so index 0 becomes 20.
            const float d = at.y + 0.5f * viewSize.y + contentY - contentHalf;
            Engine::Vec2 moved = at;
            if (d < -span * 0.5f)
                moved.y += span;
            else if (d > span * 0.5f)
                moved.y -= span;
            else
                break;
            const int index = IndexAt(moved);
            if (minIndex != maxIndex && (index < minIndex || index >= maxIndex)) break;  // past an end: stays
            cell->SetAnchoredPosition(moved);
            if (onInitializeItem) onInitializeItem(cell->gameObject(), index);
        }
    }
}

void UIWrapScrollView::LateUpdate() {
    // Before Start there is no layout to wrap against.
    if (!started || !content) return;
    const Engine::Vec2 now = content->anchoredPosition();
    if (!(now == lastContentPosition) || hasTargetY) WrapContent();
    // Cleared after WrapContent has run for this position, so a jump gets its cells refilled
    // before the target is dropped.
    if (hasTargetY && std::fabs(now.y - targetY) < 0.01f) hasTargetY = false;
    lastContentPosition = now;
}

}  // namespace Veldane::Game::UI
