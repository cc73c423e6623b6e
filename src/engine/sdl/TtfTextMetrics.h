#pragma once
#include <memory>
#include <string>

#include "engine/TextMetrics.h"

namespace Veldane::Engine::Sdl {

// The font's own measures, from the same DejaVu files, sizes and hinting the window draws with.
// Needs no window: a headless run measures exactly as the window draws.
class TtfTextMetrics final : public TextMetrics {
public:
    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `fontDir` (the build's font folder when empty).
    explicit TtfTextMetrics(const std::string& fontDir = {});
    ~TtfTextMetrics() override;
    TtfTextMetrics(const TtfTextMetrics&) = delete;
    TtfTextMetrics& operator=(const TtfTextMetrics&) = delete;

    // False when the font could not be read; Measure then answers with the built-in widths.
    bool ready() const;
    Vec2 Measure(std::string_view text, int pixelSize, bool bold, bool outline) const override;

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts;
};

// Installs the font's measures for as long as it lives, when the font can be read.
class ScopedTtfTextMetrics {
public:
    ScopedTtfTextMetrics();
    ~ScopedTtfTextMetrics();
    ScopedTtfTextMetrics(const ScopedTtfTextMetrics&) = delete;
    ScopedTtfTextMetrics& operator=(const ScopedTtfTextMetrics&) = delete;

private:
    TtfTextMetrics metrics;
    const TextMetrics* previous = nullptr;
    bool installed = false;
};

}  // namespace Veldane::Engine::Sdl
