#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Veldane::Engine::Sdl {

// An image as 8-bit RGBA rows, top row first.
struct ImageRgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    struct Pixel {
        uint8_t r, g, b, a;
    };
    Pixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// Reads a PNG (or any format SDL2_image reads); false when it cannot.
bool LoadImageRgba(const std::string& path, ImageRgba& out);

// Draws the SVG at `svgPath` at `size`×`size` pixels into a PNG at `pngPath`, written beside it
// first and then moved into place, so a reader never sees half a file; false with `error` set.
bool RasteriseSvgToPng(const std::string& svgPath, int size, const std::string& pngPath, std::string* error);

}  // namespace Veldane::Engine::Sdl
