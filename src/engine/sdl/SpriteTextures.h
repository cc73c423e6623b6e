#pragma once
// Sprite textures rasterised from the SVG files of the sprite set. Internal to the SDL backend.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/LruCache.h"
#include "engine/Sprites.h"
#include "engine/sdl/SdlHandles.h"

namespace Veldane::Engine::Sdl {

// Each sprite is rasterised at the resolution it is drawn at, rounded up to a quarter octave,
// so it stays sharp at any window size without redrawing for every small change of scale (a
// pop animation reuses a slightly larger texture). Textures are kept in a bounded cache.
class SpriteTextures {
public:
    struct Texture {
        TexturePtr texture;
        const SpriteInfo* sprite = nullptr;
        int width = 0;  // texels
        int height = 0;
    };

    static constexpr size_t kDefaultCapacity = 512;
    // A browser build without threads has no workers: the frames rasterise the preload instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kWorkerThreads = false;
#else
    static constexpr bool kWorkerThreads = true;
#endif

    SpriteTextures(SDL_Renderer* renderer, const SpriteCatalogue& catalogue,
                   size_t capacity = kDefaultCapacity);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of `sprite` with at least `scale` texels per design pixel; null when the
    // sprite's file cannot be read or rasterised (reported once).
    const Texture* Get(const SpriteInfo& sprite, float scale);
    // Rasterises every sprite of the catalogue at `scale`, on `threads` threads, and returns
    // how many are ready.
    int Preload(float scale, int threads = 1);
    // The same on `threads` (0 or more) background threads while the game runs: PumpPreload, once a frame,
    // turns up to `maxUploads` finished sprites into textures (and rasterises one itself when no
    // thread works on them).
    void StartPreload(float scale, int threads);
    int PumpPreload(int maxUploads);
    bool preloading() const { return !jobs.empty(); }
    void StopPreload();
    // A surface of `sprite` at `width` x `height` (the aspect ratio is kept), for icons.
    SurfacePtr Rasterise(const SpriteInfo& sprite, int width, int height);
    void Clear() { cache.Clear(); }

    int rasterisedCount() const { return rasterised; }
    double rasterMilliseconds() const { return rasterSeconds * 1000.0; }
    size_t size() const { return cache.size(); }
    const SpriteCatalogue& catalogue() const { return sprites; }

    // The quarter-octave step that holds `scale`, and the scale of a step.
    static int LevelFor(float scale);
    static float ScaleOf(int level);

private:
    const std::string* Source(const SpriteInfo& sprite);
    const Texture* Cached(const SpriteInfo& sprite, int level);
    const Texture* Upload(const SpriteInfo& sprite, int level, SurfacePtr surface);
    void WorkOnJobs(size_t limit = SIZE_MAX);

    struct Job {
        const SpriteInfo* sprite = nullptr;
        const std::string* svg = nullptr;
        int level = 0, w = 0, h = 0;
        SurfacePtr surface;  // written by a worker before `done`
        std::atomic<bool> done{false};
        bool uploaded = false;  // render thread only
    };

    SDL_Renderer* renderer;
    const SpriteCatalogue& sprites;
    LruCache<uint64_t, Texture> cache;
    std::map<const SpriteInfo*, std::string> sources;  // SVG text by sprite, read once
    std::set<const SpriteInfo*> failed;
    int rasterised = 0;
    double rasterSeconds = 0.0;

    std::vector<std::unique_ptr<Job>> jobs;  // a preload under way
    std::map<const SpriteInfo*, size_t> pendingBySprite;
    std::vector<std::thread> workers;
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> stopping{false};
    std::chrono::steady_clock::time_point preloadStart;
};

}  // namespace Veldane::Engine::Sdl
