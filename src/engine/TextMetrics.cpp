#include "engine/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace Veldane::Engine {

namespace {
#include "engine/FontWidths.inc"

// DejaVu Sans above and below its baseline, in font units (its hhea table; no line gap).
constexpr float kAscent = 1901.0f, kDescent = 483.0f;
constexpr unsigned short kUsualAdvance = 1253;  // an 'o', for letters past Latin-1

const BuiltInTextMetrics kBuiltIn;
const TextMetrics* gCurrent = nullptr;

// The next code point of UTF-8 `text` from `at`, moving `at` past it; a broken byte counts as one.
unsigned NextCodePoint(std::string_view text, size_t& at) {
    const unsigned char lead = static_cast<unsigned char>(text[at++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    unsigned cp = more == 3 ? lead & 0x07u : more == 2 ? lead & 0x0Fu : more == 1 ? lead & 0x1Fu : lead;
    while (more-- > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        cp = (cp << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    return cp;
}
}  // namespace

const TextMetrics& TextMetrics::Current() {
    return gCurrent ? *gCurrent : kBuiltIn;
}

const TextMetrics* TextMetrics::SetCurrent(const TextMetrics* metrics) {
    const TextMetrics* previous = gCurrent;
    gCurrent = metrics;
    return previous;
}

size_t TextMetrics::Letters(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string_view TextMetrics::FirstLetters(std::string_view text, size_t letters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen == letters) return text.substr(0, i);
        ++seen;
    }
    return text;
}

Vec2 BuiltInTextMetrics::Measure(std::string_view text, int pixelSize, bool bold, bool outline) const {
    if (text.empty() || pixelSize <= 0) return {0.0f, 0.0f};
    const unsigned short* advance = bold ? kBoldAdvance : kRegularAdvance;
    const float perUnit =
        static_cast<float>(pixelSize) / static_cast<float>(bold ? kBoldUnitsPerEm : kRegularUnitsPerEm);
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    for (size_t at = 0; at < text.size();) {
        const unsigned cp = NextCodePoint(text, at);
        if (cp == '\n') {
            widest = std::max(widest, std::floor(line));
            line = 0.0f;
            ++lines;
            continue;
        }
        line += (cp < 256 ? advance[cp] : kUsualAdvance) * perUnit;
    }
    widest =
        std::max(widest, std::floor(line));  // the library places letters in fractions and keeps whole pixels
    const float height = std::ceil(kAscent * perUnit) + std::ceil(kDescent * perUnit);
    const float stroke = outline ? 2.0f * std::max(1.0f, std::round(pixelSize * 0.08f)) : 0.0f;
    return {widest + stroke, height * static_cast<float>(lines) + stroke};
}

}  // namespace Veldane::Engine
