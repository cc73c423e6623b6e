/*
 * Tells whether a frame has to be drawn again by comparing it with a deep copy of the last one
 * kept. Remember fills that copy and marks it valid; Compare and Same only read it. Compare sorts
 * the outcome into no change, some items changed in place, or everything, and Same runs the same
 * comparison but throws the indices away.
 */
#include "engine/DrawnFrame.h"

#include <algorithm>

namespace Veldane::Engine {

namespace {

// The clip rectangle counts only while clipping is on, so two unclipped items with different
// leftover rectangles are still equal.
bool SameItem(const RenderItem& a, const RenderItem& b) {
    return a.kind == b.kind && a.space == b.space && a.sortingLayer == b.sortingLayer && a.order == b.order &&
           a.position == b.position && a.size == b.size && a.scale == b.scale && a.rotation == b.rotation &&
           a.color == b.color && a.sprite == b.sprite && a.text == b.text && a.fontSize == b.fontSize &&
           a.align == b.align && a.outline == b.outline && a.bold == b.bold &&
           std::equal(std::begin(a.nineSlice), std::end(a.nineSlice), std::begin(b.nineSlice)) &&
           a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

}  // namespace

DrawnFrame::Change DrawnFrame::Compare(const RenderList& list, const RenderView& v,
                                       std::vector<size_t>& changed) const {
    changed.clear();
    // Another camera affects the whole picture, and with another item count the indices would no
    // longer pair up. `changed` is left empty here, so the result has to be looked at, not just
    // the list.
    if (!valid || v.center != view.center || v.orthographicSize != view.orthographicSize) return Change::All;
    const std::vector<RenderItem>& now = list.all();
    if (now.size() != items.size()) return Change::All;
    // Item by item: an item that moved in the drawing order differs from the one now in its place.
    for (size_t i = 0; i < now.size(); ++i)
        if (!SameItem(now[i], items[i])) changed.push_back(i);
    return changed.empty() ? Change::None : Change::Some;
}

bool DrawnFrame::Same(const RenderList& list, const RenderView& v) const {
    std::vector<size_t> changed;
    return Compare(list, v, changed) == Change::None;
}

void DrawnFrame::Remember(const RenderList& list, const RenderView& v) {
    const std::vector<RenderItem>& now = list.all();
    size_t length = 0;
    for (const RenderItem& item : now) length += item.sprite.size() + item.text.size();
    strings.clear();
    strings.reserve(length);  // reserved first, so the views taken below stay valid
    items.assign(now.begin(), now.end());
    // The copied items still view the caller's strings, so each is moved over to `strings`: sprite
    // "gem" and text "x3" as the first item become "gemx3", viewed at 0 for 3 characters and at 3
    // for 2.
    for (RenderItem& item : items) {
        const size_t spriteAt = strings.size();
        strings.append(item.sprite);
        const size_t textAt = strings.size();
        strings.append(item.text);
        item.sprite = std::string_view(strings).substr(spriteAt, item.sprite.size());
        item.text = std::string_view(strings).substr(textAt, item.text.size());
    }
    view = v;
    valid = true;
}

}  // namespace Veldane::Engine
