#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace Veldane::Engine {

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillOrigin : uint8_t { Left, Right };

// A sprite stretched over its rectangle; with no sprite, a plain coloured rectangle (overlays).
// Sliced images keep their borders unstretched; filled images show `fillAmount` of their width
// from `fillOrigin` (progress bars), drawn by clipping the full sprite.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    float sliceBorders[4] = {0, 0, 0, 0};  // left, top, right, bottom in sprite pixels
    float fillAmount = 1.0f;               // 0..1, for Filled
    FillOrigin fillOrigin = FillOrigin::Left;

    void Populate(RenderList& list, const UiDrawContext& context) override;
};

}  // namespace Veldane::Engine
