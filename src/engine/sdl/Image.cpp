#include "engine/sdl/Image.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/sdl/SdlHandles.h"

namespace Veldane::Engine::Sdl {

bool LoadImageRgba(const std::string& path, ImageRgba& out) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return false;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width * 4],
                    src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(out.width) * 4);
    return true;
}

}  // namespace Veldane::Engine::Sdl
