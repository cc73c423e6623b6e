#pragma once
#include <string_view>

#include "engine/Math.h"

namespace Veldane::Engine {

// How big a string is when drawn in the game's font: what layout needs to wrap, shrink or cut a
// text before it is drawn, also where no window exists. The window's backend installs the font
// library's own measures; without them the font's advance widths, built in, stand in.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width and height in pixels of `text` drawn `pixelSize` pixels high: the widest line and all
    // lines together (lines break at '\n'); an outline adds its stroke on every side.
    virtual Vec2 Measure(std::string_view text, int pixelSize, bool bold = false,
                         bool outline = false) const = 0;
    // The measures in use; the built-in widths until a backend installs its own.
    static const TextMetrics& Current();
    // Installs `metrics` (null: back to the built-in widths); returns the one it replaces.
    static const TextMetrics* SetCurrent(const TextMetrics* metrics);

    // Letters, not bytes: a UTF-8 continuation byte adds no letter.
    static size_t Letters(std::string_view text);
    // The first `letters` letters of `text` (never half a letter).
    static std::string_view FirstLetters(std::string_view text, size_t letters);
};

// The font's advance widths for Latin-1, read from its files when the game was written
// (tools/fonts/font_widths.py); other letters count as an average one. Within a pixel or two of
// the font library (it kerns).
class BuiltInTextMetrics final : public TextMetrics {
public:
    Vec2 Measure(std::string_view text, int pixelSize, bool bold, bool outline) const override;
};

}  // namespace Veldane::Engine
