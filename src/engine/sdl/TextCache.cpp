/*
 * Turns strings into white textures that the caller tints, and keeps them for reuse. Get clamps
 * the size, hashes text and style into a key and answers from `strings`; on a miss Render draws
 * the text with a font from `fonts`, puts any outline beneath it and uploads the result. The fonts
 * read from the byte vectors filled by the constructor, so those must stay unchanged while a font
 * is open.
 */
#include "engine/sdl/TextCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/sdl/FontFiles.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine::Sdl {
namespace {

// Packs the style into separate bit ranges, which works because Get limits the size to 400, far
// below bit 20. Size 24 with an outline gives 24 + 1048576 = 1048600 before the alignment is added
// from bit 22 up.
uint64_t StyleBits(const TextStyle& s) {
    return static_cast<uint64_t>(s.pixelSize) | (s.outline ? 1ull << 20 : 0) | (s.bold ? 1ull << 21 : 0) |
           static_cast<uint64_t>(s.align) << 22;
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && a.outline == b.outline && a.bold == b.bold && a.align == b.align;
}

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

SurfacePtr RenderLines(TTF_Font* font, const std::string& text, SDL_Color color, TextAlign align) {
    if (text.find('\n') == std::string::npos)
        return SurfacePtr(TTF_RenderUTF8_Blended(font, text.c_str(), color));
    // Alignment is a state of the font, which texts of different alignment share, so it is set
    // again before each wrapped text.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    return SurfacePtr(
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0));  // 0: break at newlines only
}

}  // namespace

TextCache::TextCache(SDL_Renderer* r, const std::string& fontDir, size_t capacity)
    : renderer(r), strings(capacity) {
    FontFiles faces = FontFiles::Read(fontDir);
    regularBytes = std::move(faces.regular);
    boldBytes = std::move(faces.bold);
    if (regularBytes.empty())
        Logging::DebugLog::Warning("text: no font at " + fontDir + "/" + FontFiles::kRegular);
    // Without a bold file, bold text is drawn in the regular face.
    if (boldBytes.empty()) boldBytes = regularBytes;
}

int TextCache::OutlineWidth(int pixelSize) {
    // Size 24 gives 1.92, so 2 pixels; size 5 gives 0.4, which rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(pixelSize * 0.08)));
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
    const uint64_t key =
        static_cast<uint64_t>(pixelSize) | (bold ? 1ull << 20 : 0) | static_cast<uint64_t>(outline) << 21;
    if (FontPtr* found = fonts.Find(key)) return found->get();
    const std::vector<char>& bytes = bold ? boldBytes : regularBytes;
    if (bytes.empty()) return nullptr;
    // The fonts read from memory: opening one per size costs no file access.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to the font, which closes it; the bytes themselves are not copied.
    FontPtr font(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
    if (!font) return nullptr;
    // A separate font object per outline width: setting the outline flushes the glyph cache.
    if (outline > 0) TTF_SetFontOutline(font.get(), outline);
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return fonts.Insert(key, std::move(font)).get();
}

TextCache::Entry TextCache::Render(std::string_view view, const TextStyle& style) {
    Entry entry;
    entry.text.assign(view.data(), view.size());
    entry.style = style;
    TTF_Font* fill = Font(style.pixelSize, style.bold, 0);
    // Get stores this textureless entry too, so an empty or failed text is not rendered again
    // while it stays cached.
    if (!fill || entry.text.empty()) return entry;

    SurfacePtr surface = RenderLines(fill, entry.text, SDL_Color{255, 255, 255, 255}, style.align);
    if (surface && style.outline) {
        // The outline is drawn black so tinting leaves it black; the fill goes on top of it.
        const int width = OutlineWidth(style.pixelSize);
        TTF_Font* stroke = Font(style.pixelSize, style.bold, width);
        SurfacePtr back(stroke ? RenderLines(stroke, entry.text, SDL_Color{0, 0, 0, 255}, style.align)
                               : nullptr);
        if (back) {
            SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
            // The outline widens the picture by `width` on each side, so the fill moves in by that
            // much: 2 pixels right and down at size 24.
            SDL_Rect at{width, width, surface->w, surface->h};
            SDL_BlitSurface(surface.get(), nullptr, back.get(), &at);
            surface = std::move(back);
        }
    }
    if (!surface) return entry;
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.width = surface->w;
    entry.height = surface->h;
    return entry;
}

const TextCache::Entry* TextCache::Get(std::string_view text, const TextStyle& requested) {
    if (!ready()) return nullptr;
    TextStyle style = requested;
    // Clamping before the key is built makes sizes 500 and 600 share the entry of size 400.
    style.pixelSize = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    const uint64_t key = HashCombine(HashBytes(text), StyleBits(style));
    // Different texts can hash to one key, so a hit counts only when text and style match as well.
    if (Entry* found = strings.Find(key); found && found->text == text && SameStyle(found->style, style))
        return found;
    const auto start = std::chrono::steady_clock::now();
    Entry entry = Render(text, style);
    renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++rendered;
    return &strings.Insert(key, std::move(entry));
}

}  // namespace Veldane::Engine::Sdl
