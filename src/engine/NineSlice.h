#pragma once
#include "engine/RenderList.h"

namespace Veldane::Engine {

// Border widths of a nine-slice panel: left, top, right, bottom.
struct SliceBorders {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    SliceBorders Scaled(float sx, float sy) const { return {left * sx, top * sy, right * sx, bottom * sy}; }
};

struct SlicePiece {
    RectF dest;
    RectF src;
};

// Splits a panel into up to nine pieces: corners keep their size, edges stretch along their
// side, the centre stretches both ways. `srcBorders` are in source pixels, `destBorders` the
// same borders as drawn. When the destination is narrower (or shorter) than its two borders,
// both borders shrink in proportion so the corners meet without overlapping. Pieces with no
// area are left out. Returns the number of pieces written to `out`.
int SplitNineSlice(const RectF& dest, const RectF& src, const SliceBorders& srcBorders,
                   const SliceBorders& destBorders, SlicePiece out[9]);

}  // namespace Veldane::Engine
