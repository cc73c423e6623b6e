/*
 * Cuts a source and a destination rectangle into 3x3 grids along their borders and pairs the
 * matching cells. Borders are fitted to each rectangle first, then turned into four cut positions
 * per axis, and neighbouring cuts give each cell's position and size.
 */
#include "engine/NineSlice.h"

#include <algorithm>

namespace Veldane::Engine {
namespace {

// Fits two borders into `length`, shrinking them in proportion when they do not fit.
void FitBorders(float length, float& a, float& b) {
    a = std::max(a, 0.0f);
    b = std::max(b, 0.0f);
    const float sum = a + b;
    if (sum > length && sum > 0.0f) {
        // Borders 30 and 10 in a length of 20 give k = 0.5 and become 15 and 5, leaving no middle;
        // a negative length makes both 0.
        const float k = std::max(length, 0.0f) / sum;
        a *= k;
        b *= k;
    }
}

}  // namespace

int SplitNineSlice(const RectF& dest, const RectF& src, const SliceBorders& srcBorders,
                   const SliceBorders& destBorders, SlicePiece out[9]) {
    SliceBorders s = srcBorders;
    SliceBorders d = destBorders;
    FitBorders(src.w, s.left, s.right);
    FitBorders(src.h, s.top, s.bottom);
    FitBorders(dest.w, d.left, d.right);
    FitBorders(dest.h, d.top, d.bottom);

    const float dx[4] = {dest.x, dest.x + d.left, dest.x + dest.w - d.right, dest.x + dest.w};
    const float dy[4] = {dest.y, dest.y + d.top, dest.y + dest.h - d.bottom, dest.y + dest.h};
    const float sx[4] = {src.x, src.x + s.left, src.x + src.w - s.right, src.x + src.w};
    const float sy[4] = {src.y, src.y + s.top, src.y + src.h - s.bottom, src.y + src.h};

    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const RectF dr{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            const RectF sr{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // Empty cells are skipped, so `out` is packed row by row and entries from `count` on
            // stay unwritten.
            if (dr.w <= 0.0f || dr.h <= 0.0f || sr.w <= 0.0f || sr.h <= 0.0f) continue;
            out[count++] = {dr, sr};
        }
    }
    return count;
}

}  // namespace Veldane::Engine
