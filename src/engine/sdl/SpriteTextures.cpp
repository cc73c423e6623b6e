#include "engine/sdl/SpriteTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "logging/DebugLog.h"

namespace Veldane::Engine::Sdl {
namespace {

constexpr int kMinLevel = -16;  // 1/16 of the design size
constexpr int kMaxLevel = 12;   // 8 times the design size
constexpr int kMaxTexels = 4096;
constexpr int kReuseSteps = 4;  // a texture up to twice the needed size is reused, not redrawn

uint64_t KeyOf(const SpriteInfo& sprite, int level) {
    return HashCombine(HashBytes(sprite.name), static_cast<uint64_t>(level - kMinLevel));
}

using Clock = std::chrono::steady_clock;

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* r, const SpriteCatalogue& catalogue, size_t capacity)
    : renderer(r), sprites(catalogue), cache(capacity) {}

int SpriteTextures::LevelFor(float scale) {
    if (!(scale > 0.0f)) return kMinLevel;
    const int level = static_cast<int>(std::ceil(std::log2(scale) * 4.0f - 1e-4f));
    return std::clamp(level, kMinLevel, kMaxLevel);
}

float SpriteTextures::ScaleOf(int level) { return std::exp2(static_cast<float>(level) / 4.0f); }

const std::string* SpriteTextures::Source(const SpriteInfo& sprite) {
    if (auto it = sources.find(&sprite); it != sources.end()) return &it->second;
    const std::string path = sprites.PathOf(sprite);
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    return &(sources[&sprite] = text.str());
}

SurfacePtr SpriteTextures::Rasterise(const SpriteInfo& sprite, int width, int height) {
    const std::string* svg = Source(sprite);
    if (!svg) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
    if (!rw) return nullptr;
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return surface;
}

const SpriteTextures::Texture* SpriteTextures::Get(const SpriteInfo& sprite, float scale) {
    if (failed.count(&sprite)) return nullptr;
    const int level = LevelFor(scale);
    for (int l = level; l <= std::min(level + kReuseSteps, kMaxLevel); ++l) {
        Texture* found = cache.Find(KeyOf(sprite, l));
        if (found && found->sprite == &sprite) return found;
    }

    const auto start = Clock::now();
    const float s = ScaleOf(level);
    const int w = std::clamp(static_cast<int>(std::lround(sprite.size.x * s)), 1, kMaxTexels);
    const int h = std::clamp(static_cast<int>(std::lround(sprite.size.y * s)), 1, kMaxTexels);
    SurfacePtr surface = Rasterise(sprite, w, h);
    TexturePtr texture;
    if (surface) texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture) {
        failed.insert(&sprite);
        Logging::DebugLog::Warning("sprites: '" + sprite.name + "' (" + sprites.PathOf(sprite) +
                                   ") cannot be drawn: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    Texture entry{std::move(texture), &sprite, surface->w, surface->h};
    rasterSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++rasterised;
    return &cache.Insert(KeyOf(sprite, level), std::move(entry));
}

int SpriteTextures::Preload(float scale) {
    int ok = 0;
    for (const SpriteInfo& sprite : sprites.sprites()) ok += Get(sprite, scale) ? 1 : 0;
    return ok;
}

}  // namespace Veldane::Engine::Sdl
