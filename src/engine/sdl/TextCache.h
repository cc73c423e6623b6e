#pragma once
// Text drawn with SDL2_ttf: one texture per distinct string and style, kept in a bounded
// least-recently-used cache. Internal to the SDL backend.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LruCache.h"
#include "engine/RenderList.h"
#include "engine/sdl/SdlHandles.h"

namespace Veldane::Engine::Sdl {

struct TextStyle {
    int pixelSize = 24;  // output pixels of the font's size
    bool outline = false;
    bool bold = false;
    TextAlign align = TextAlign::Center;  // of the lines of a text with line breaks
};

class TextCache {
public:
    struct Entry {
        TexturePtr texture;  // null when the text draws nothing (empty, or it failed)
        std::string text;
        TextStyle style;
        int width = 0;
        int height = 0;
    };

    static constexpr size_t kDefaultCapacity = 256;
    static constexpr int kMaxPixelSize = 400;  // larger text is drawn scaled up

    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `fontDir`.
    TextCache(SDL_Renderer* renderer, const std::string& fontDir, size_t capacity = kDefaultCapacity);

    bool ready() const { return !regularBytes.empty(); }
    // White text (black outline) to be tinted with colour and alpha modulation. Null when no
    // font could be read.
    const Entry* Get(std::string_view text, const TextStyle& style);

    size_t size() const { return strings.size(); }
    size_t capacity() const { return strings.capacity(); }
    int renderedCount() const { return rendered; }
    double renderMilliseconds() const { return renderSeconds * 1000.0; }

    static int OutlineWidth(int pixelSize);

private:
    TTF_Font* Font(int pixelSize, bool bold, int outline);
    Entry Render(std::string_view text, const TextStyle& style);

    SDL_Renderer* renderer;
    std::vector<char> regularBytes;
    std::vector<char> boldBytes;
    LruCache<uint64_t, FontPtr> fonts{24};
    LruCache<uint64_t, Entry> strings;
    int rendered = 0;
    double renderSeconds = 0.0;
};

}  // namespace Veldane::Engine::Sdl
