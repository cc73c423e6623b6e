#pragma once
#include <string_view>
#include <vector>

#include "engine/Renderer.h"

namespace Veldane::Engine {

// Draws nothing but keeps the last frame's sorted items and view, so tests can ask what a
// window would have shown. Item strings point into the submitting components, as in a frame.
class NullRenderer final : public Renderer {
public:
    void Draw(const RenderList& sorted, const RenderView& view) override;

    const std::vector<RenderItem>& items() const { return last; }
    const RenderView& view() const { return lastView; }
    int framesDrawn() const { return frames; }

    // The first item drawing `sprite` (or showing `text`), null when none does.
    const RenderItem* FindSprite(std::string_view sprite) const;
    const RenderItem* FindText(std::string_view text) const;
    int CountSprites(std::string_view sprite) const;

private:
    std::vector<RenderItem> last;
    RenderView lastView{};
    int frames = 0;
};

}  // namespace Veldane::Engine
