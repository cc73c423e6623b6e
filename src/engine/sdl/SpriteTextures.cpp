#include "engine/sdl/SpriteTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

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

// Safe on any thread: each call parses and rasterises on its own.
SurfacePtr RasteriseSvg(const std::string& svg, int width, int height) {
    // The SVG loader leaks what it parsed from a file without an <svg> size; such a file is no
    // sprite anyway.
    if (svg.find("<svg") == std::string::npos) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return surface;
}

void SizeAt(const SpriteInfo& sprite, int level, int& w, int& h) {
    const float s = SpriteTextures::ScaleOf(level);
    w = std::clamp(static_cast<int>(std::lround(sprite.size.x * s)), 1, kMaxTexels);
    h = std::clamp(static_cast<int>(std::lround(sprite.size.y * s)), 1, kMaxTexels);
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* r, const SpriteCatalogue& catalogue, size_t capacity)
    : renderer(r), sprites(catalogue), cache(capacity) {}

int SpriteTextures::LevelFor(float scale) {
    if (!(scale > 0.0f)) return kMinLevel;
    const int level = static_cast<int>(std::ceil(std::log2(scale) * 4.0f - 1e-4f));
    return std::clamp(level, kMinLevel, kMaxLevel);
}

float SpriteTextures::ScaleOf(int level) {
    return std::exp2(static_cast<float>(level) / 4.0f);
}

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
    return svg ? RasteriseSvg(*svg, width, height) : nullptr;
}

const SpriteTextures::Texture* SpriteTextures::Cached(const SpriteInfo& sprite, int level) {
    for (int l = level; l <= std::min(level + kReuseSteps, kMaxLevel); ++l) {
        Texture* found = cache.Find(KeyOf(sprite, l));
        if (found && found->sprite == &sprite) return found;
    }
    return nullptr;
}

const SpriteTextures::Texture* SpriteTextures::Upload(const SpriteInfo& sprite, int level,
                                                      SurfacePtr surface) {
    TexturePtr texture;
    if (surface) texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture) {
        failed.insert(&sprite);
        // Rasterising may have run on another thread, whose SDL error this thread cannot see.
        const std::string why = surface ? SDL_GetError() : "the file is missing or is not a drawable SVG";
        Logging::DebugLog::Warning("sprites: '" + sprite.name + "' (" + sprites.PathOf(sprite) +
                                   ") cannot be drawn: " + why);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    ++rasterised;
    return &cache.Insert(KeyOf(sprite, level), Texture{std::move(texture), &sprite, surface->w, surface->h});
}

SpriteTextures::~SpriteTextures() {
    StopPreload();
}

const SpriteTextures::Texture* SpriteTextures::Get(const SpriteInfo& sprite, float scale) {
    if (failed.count(&sprite)) return nullptr;
    const int level = LevelFor(scale);
    if (const Texture* found = Cached(sprite, level)) return found;
    // A sprite the background has finished goes up now instead of being drawn twice.
    if (auto it = pendingBySprite.find(&sprite); it != pendingBySprite.end()) {
        Job& job = *jobs[it->second];
        if (job.level == level && job.done.load(std::memory_order_acquire)) {
            job.uploaded = true;
            pendingBySprite.erase(it);
            return Upload(sprite, level, std::move(job.surface));
        }
    }
    const auto start = Clock::now();
    int w = 0, h = 0;
    SizeAt(sprite, level, w, h);
    const Texture* made = Upload(sprite, level, Rasterise(sprite, w, h));
    rasterSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    return made;
}

void SpriteTextures::StartPreload(float scale, int threads) {
    StopPreload();
    const int level = LevelFor(scale);
    for (const SpriteInfo& sprite : sprites.sprites()) {
        if (failed.count(&sprite) || Cached(sprite, level)) continue;
        auto job = std::make_unique<Job>();
        job->sprite = &sprite;
        job->svg = Source(sprite);  // read here: the workers never touch the source map
        job->level = level;
        SizeAt(sprite, level, job->w, job->h);
        pendingBySprite[&sprite] = jobs.size();
        jobs.push_back(std::move(job));
    }
    preloadStart = Clock::now();
    nextJob = 0;
    stopping = false;
    const int count =
        kWorkerThreads ? std::min(std::clamp(threads, 0, 16), static_cast<int>(jobs.size())) : 0;
    for (int t = 0; t < count; ++t)
        workers.emplace_back([this] {
            WorkOnJobs();
            SDL_TLSCleanup();  // SDL's per-thread error text; SDL frees it only for its own threads
        });
}

// Rasterising is pure CPU work on private data; only the textures need the render thread.
void SpriteTextures::WorkOnJobs(size_t limit) {
    for (; limit > 0 && !stopping; --limit) {
        const size_t i = nextJob++;
        if (i >= jobs.size()) break;
        Job& job = *jobs[i];
        if (job.svg) job.surface = RasteriseSvg(*job.svg, job.w, job.h);
        job.done.store(true, std::memory_order_release);
    }
}

int SpriteTextures::PumpPreload(int maxUploads) {
    // With no worker the frame itself rasterises a sprite each time, so the set still fills up.
    if (workers.empty() && nextJob < jobs.size()) WorkOnJobs(1);
    int uploaded = 0;
    bool allDone = true;
    for (auto& job : jobs) {
        if (job->uploaded) continue;
        if (!job->done.load(std::memory_order_acquire)) {
            allDone = false;
            continue;
        }
        if (uploaded >= maxUploads) {
            allDone = false;
            break;
        }
        job->uploaded = true;
        pendingBySprite.erase(job->sprite);
        if (!Cached(*job->sprite, job->level))
            uploaded += Upload(*job->sprite, job->level, std::move(job->surface)) ? 1 : 0;
    }
    if (allDone && !jobs.empty()) {
        for (std::thread& t : workers) t.join();
        workers.clear();
        jobs.clear();
        pendingBySprite.clear();
        rasterSeconds += std::chrono::duration<double>(Clock::now() - preloadStart).count();
    }
    return uploaded;
}

void SpriteTextures::StopPreload() {
    stopping = true;
    for (std::thread& t : workers) t.join();
    workers.clear();
    jobs.clear();
    pendingBySprite.clear();
}

int SpriteTextures::Preload(float scale, int threads) {
    StartPreload(scale, threads - 1);
    WorkOnJobs();  // this thread helps
    while (preloading()) PumpPreload(1 << 30);
    int ready = 0;
    const int level = LevelFor(scale);
    for (const SpriteInfo& sprite : sprites.sprites()) ready += Cached(sprite, level) ? 1 : 0;
    return ready;
}

}  // namespace Veldane::Engine::Sdl
