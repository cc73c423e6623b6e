/*
 * Measures text with the font itself, without drawing it. The constructor reads the font bytes and
 * starts SDL_ttf; Measure opens a font for a size and face when first needed, takes the widest
 * line and adds up the line heights. If the font or the library is not available, it falls back to
 * the built-in metrics.
 */
#include "engine/sdl/TtfTextMetrics.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/sdl/FontFiles.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/TextCache.h"

#ifndef VELDANE_FONT_DIR
#define VELDANE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Veldane::Engine::Sdl {

struct TtfTextMetrics::Fonts {
    bool ttf = false;
    std::vector<char> regular, bold;
    std::map<int, FontPtr> open;  // by pixel size, the bold face above 1 << 16

    TTF_Font* Get(int pixelSize, bool wantBold) {
        // Measure caps sizes at 400, so bit 16 is free for the face: size 24 bold has key 24 +
        // 65536 = 65560.
        const int key = pixelSize | (wantBold ? 1 << 16 : 0);
        if (auto found = open.find(key); found != open.end()) return found->second.get();
        const std::vector<char>& bytes = wantBold && !bold.empty() ? bold : regular;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        FontPtr font(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
        if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);  // as the window draws
        // A font that failed to open is stored as null, so it is not tried again.
        return open.emplace(key, std::move(font)).first->second.get();
    }
    ~Fonts() {
        // Fonts must close before TTF_Quit, and members would be destroyed only after this body.
        open.clear();
        if (ttf) TTF_Quit();
    }
};

TtfTextMetrics::TtfTextMetrics(const std::string& fontDir) : fonts(std::make_unique<Fonts>()) {
    const std::string dir = fontDir.empty() ? std::string(VELDANE_FONT_DIR) : fontDir;
    FontFiles faces = FontFiles::Read(dir);
    fonts->regular = std::move(faces.regular);
    fonts->bold = std::move(faces.bold);
    if (!fonts->regular.empty()) fonts->ttf = TTF_Init() == 0;
}

TtfTextMetrics::~TtfTextMetrics() = default;

bool TtfTextMetrics::ready() const {
    return fonts->ttf;
}

Vec2 TtfTextMetrics::Measure(std::string_view text, int pixelSize, bool bold, bool outline) const {
    if (text.empty() || pixelSize <= 0) return {0.0f, 0.0f};
    pixelSize = std::min(pixelSize, TextCache::kMaxPixelSize);
    TTF_Font* font = ready() ? fonts->Get(pixelSize, bold) : nullptr;
    if (!font) return BuiltInTextMetrics().Measure(text, pixelSize, bold, outline);
    int widest = 0, lines = 0;
    size_t start = 0;
    std::string line;
    while (true) {
        const size_t end = text.find('\n', start);
        line.assign(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        int w = 0, h = 0;
        // An empty line, as after a final newline, has no width but still counts towards the
        // height.
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widest = std::max(widest, w);
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The outline sticks out on both sides, so at size 24 it adds 2 + 2 = 4 to width and height.
    // Three lines take one font height and two line skips.
    const int stroke = outline ? 2 * TextCache::OutlineWidth(pixelSize) : 0;
    const int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return {static_cast<float>(widest + stroke), static_cast<float>(height + stroke)};
}

ScopedTtfTextMetrics::ScopedTtfTextMetrics() {
    if (!metrics.ready()) return;
    previous = TextMetrics::SetCurrent(&metrics);
    installed = true;
}

ScopedTtfTextMetrics::~ScopedTtfTextMetrics() {
    // Nested scopes must end in reverse order, so that each puts back what it replaced.
    if (installed) TextMetrics::SetCurrent(previous);
}

}  // namespace Veldane::Engine::Sdl
