#pragma once
#include <string>
#include <vector>

#include "engine/RenderList.h"
#include "engine/RenderView.h"

namespace Veldane::Engine {

// The last frame put on the screen, kept so that a frame drawing exactly the same need not be
// drawn and presented again: an idle screen then costs only its game step.
class DrawnFrame {
public:
    // How a frame differs from the one remembered: not at all; only in some items, each where it
    // was in the list (their indices go to `changed`); or in its make-up (other items, another
    // camera, nothing remembered).
    enum class Change { None, Some, All };
    Change Compare(const RenderList& list, const RenderView& view, std::vector<size_t>& changed) const;
    // True when `list` seen through `view` draws exactly what was last remembered.
    bool Same(const RenderList& list, const RenderView& view) const;
    // What was remembered, in drawing order.
    const std::vector<RenderItem>& remembered() const { return items; }
    // Keeps a copy of `list` (its strings included) and `view`; allocates only while it grows.
    void Remember(const RenderList& list, const RenderView& view);
    void Forget() { valid = false; }

private:
    std::vector<RenderItem> items;
    std::string strings;  // every sprite name and text of `items`, which point into it
    RenderView view{};
    bool valid = false;
};

}  // namespace Veldane::Engine
