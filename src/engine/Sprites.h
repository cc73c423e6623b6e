#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/NineSlice.h"

namespace Veldane::Engine {

// One sprite of the set: its design size in pixels and, for panels, its nine-slice borders.
struct SpriteInfo {
    std::string name;
    std::string file;   // relative to the catalogue's folder
    std::string group;  // free-form grouping ("jewels", "board"), used to pack textures together
    Vec2 size{};        // design size in pixels
    SliceBorders nineSlice{};
    bool sliced() const { return !nineSlice.empty(); }
};

// The sprite set by name, read from a manifest that maps each name to
// {"file", "size": [w, h], "nineSlice": [l, t, r, b] (optional), "group"}. Game code asks sizes
// here without a window; the window backend rasterises the files.
class SpriteCatalogue {
public:
    // Reads `manifestPath`; sprite files are looked up next to it. A malformed entry is left
    // out and reported; false when anything was left out or the file could not be read, with
    // the first problem in `error` (the good entries are kept either way).
    bool LoadFile(const std::string& manifestPath, std::string* error);
    bool LoadJson(std::string_view text, const std::string& folder, const std::string& source,
                  std::string* error);

    const SpriteInfo* Find(std::string_view name) const;                // null for an unknown name
    std::string PathOf(const SpriteInfo& sprite) const;                 // the sprite's file on disk
    const std::vector<SpriteInfo>& sprites() const { return entries; }  // sorted by name
    const std::string& folder() const { return baseFolder; }
    bool empty() const { return entries.empty(); }

    // The catalogue in use: the installed one, else the asset root's "Sprites/manifest.json",
    // read on first use (empty, with a warning, when there is none).
    static const SpriteCatalogue& Current();
    // Installs `catalogue` (not owned), or the asset root's again for nullptr; returns the previous.
    static const SpriteCatalogue* SetCurrent(const SpriteCatalogue* catalogue);

private:
    std::vector<SpriteInfo> entries;
    std::string baseFolder;
};

}  // namespace Veldane::Engine
