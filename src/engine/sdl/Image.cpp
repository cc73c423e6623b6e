/*
 * Turns image files into pixels in memory, and SVG drawings into PNG files, through SDL2_image.
 * LoadImageRgba converts whatever it decoded to one pixel format and packs it into the caller's
 * ImageRgba. RasteriseSvgToPng draws, saves and renames in that order, stopping at the first step
 * that fails.
 */
#include "engine/sdl/Image.h"

#include <SDL_image.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/sdl/SdlHandles.h"

namespace Veldane::Engine::Sdl {

bool LoadImageRgba(const std::string& path, ImageRgba& out) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return false;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    // Decoding and conversion have both succeeded by here, so a failed load leaves out as it was.
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are copied one at a time because the surface's pitch can be wider than width * 4.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width * 4],
                    src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(out.width) * 4);
    return true;
}

bool RasteriseSvgToPng(const std::string& svgPath, int size, const std::string& pngPath, std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(svgPath.c_str(), "rb");
    if (!rw) {
        *error = "cannot read '" + svgPath + "': " + SDL_GetError();
        return false;
    }
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, size, size));
    SDL_RWclose(rw);
    if (!surface) {
        *error = "cannot draw '" + svgPath + "': " + IMG_GetError();
        return false;
    }
    // The process id keeps two processes drawing the same PNG out of each other's partial file.
    const std::string partial = pngPath + ".part-" + std::to_string(::getpid());
    if (IMG_SavePNG(surface.get(), partial.c_str()) != 0) {
        *error = "cannot write '" + partial + "': " + IMG_GetError();
        std::remove(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), pngPath.c_str()) != 0) {
        *error = "cannot move '" + partial + "' to '" + pngPath + "': " + std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace Veldane::Engine::Sdl
