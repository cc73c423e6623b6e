#pragma once
#include <map>
#include <string>

#include "engine/Math.h"

namespace Veldane::Core {

// What the sprite manifest says of one sprite: its design size in pixels, its nine-slice borders
// (left, top, right, bottom; all 0 when it stretches whole) and its group ("ui", "map", "jewels"...).
struct SpriteInfo {
    std::string name;
    Engine::Vec2 size{};
    float nineSlice[4] = {0, 0, 0, 0};
    std::string group;
    bool sliced() const {
        return nineSlice[0] > 0 || nineSlice[1] > 0 || nineSlice[2] > 0 || nineSlice[3] > 0;
    }
};

// The sprites the game ships, read once from "Sprites/manifest.json". An unreadable manifest leaves
// the catalogue empty (with a message), so every lookup simply finds no sprite.
class SpriteCatalog {
public:
    static const SpriteCatalog& Get();
    // Parses a manifest text; false (and `error` set) when it is not a JSON object of sprites.
    bool Parse(const std::string& text, std::string* error);

    const SpriteInfo* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    size_t size() const { return sprites.size(); }

private:
    std::map<std::string, SpriteInfo> sprites;
};

}  // namespace Veldane::Core
