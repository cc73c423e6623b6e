/*
 * Builds a table of sprites from a JSON manifest and keeps track of which table is in use.
 * LoadFile reads the text and passes it to LoadJson, which checks the entries one at a time
 * through ReadEntry and sorts the good ones for Find. Current hands out the installed catalogue or
 * one loaded on demand; both live in a function-local state that SetCurrent shares.
 */
#include "engine/Sprites.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Resources.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine {
namespace {

using nlohmann::json;

// Demands exactly `count` numbers. On failure `out` may already hold the first few, so use it only
// after a true.
bool ReadNumbers(const json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// Reads one manifest entry; on failure states why in `why`.
bool ReadEntry(const std::string& name, const json& value, SpriteInfo& out, std::string& why) {
    if (name.empty()) return Fail(why, "empty sprite name");
    if (!value.is_object()) return Fail(why, "entry is not an object");
    out.name = name;
    const auto file = value.find("file");
    if (file == value.end() || !file->is_string()) return Fail(why, "\"file\" is missing or not a string");
    out.file = file->get<std::string>();
    std::string pathError;
    if (!Resources::CheckPath(out.file, &pathError)) return Fail(why, "\"file\": " + pathError);

    float size[2] = {0, 0};
    const auto sizeIt = value.find("size");
    if (sizeIt == value.end() || !ReadNumbers(*sizeIt, 2, size) || size[0] <= 0 || size[1] <= 0)
        return Fail(why, "\"size\" must be two positive numbers");
    out.size = {size[0], size[1]};

    if (const auto slice = value.find("nineSlice"); slice != value.end()) {
        float b[4] = {0, 0, 0, 0};
        if (!ReadNumbers(*slice, 4, b) || std::min({b[0], b[1], b[2], b[3]}) < 0)
            return Fail(why, "\"nineSlice\" must be four numbers of at least 0");
        // Left plus right and top plus bottom must fit the size; an exact fit passes. On a width
        // of 64, borders of 40 and 30 add up to 70 and are refused.
        if (b[0] + b[2] > size[0] || b[1] + b[3] > size[1])
            return Fail(why, "\"nineSlice\" borders are wider than the sprite");
        out.nineSlice = {b[0], b[1], b[2], b[3]};
    }
    if (const auto group = value.find("group"); group != value.end()) {
        if (!group->is_string()) return Fail(why, "\"group\" is not a string");
        out.group = group->get<std::string>();
    }
    return true;
}

struct CurrentState {
    const SpriteCatalogue* installed = nullptr;
    bool loaded = false;
    SpriteCatalogue fromAssets;
};

CurrentState& State() {
    static CurrentState state;
    return state;
}

}  // namespace

bool SpriteCatalogue::LoadFile(const std::string& manifestPath, std::string* error) {
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        if (error) *error = manifestPath + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const size_t slash = manifestPath.find_last_of('/');
    // "a/b/manifest.json" gives "a/b"; a bare file name gives ".", so PathOf still joins a valid
    // relative path.
    const std::string folder = slash == std::string::npos ? "." : manifestPath.substr(0, slash);
    return LoadJson(text.str(), folder, manifestPath, error);
}

bool SpriteCatalogue::LoadJson(std::string_view text, const std::string& folder, const std::string& source,
                               std::string* error) {
    // Old entries go before the parse, so text that is no JSON object leaves the catalogue empty.
    // An unreadable file returns from LoadFile before this and leaves the earlier entries in
    // place.
    entries.clear();
    baseFolder = folder;
    // The last argument turns exceptions off: bad text comes back as a discarded value.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = source + ": not a JSON object";
        return false;
    }
    bool allGood = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        SpriteInfo info;
        std::string why;
        if (ReadEntry(it.key(), it.value(), info, why)) {
            entries.push_back(std::move(info));
            continue;
        }
        const std::string message = source + ": sprite '" + it.key() + "': " + why + " (left out)";
        Logging::DebugLog::Warning(message);
        if (allGood && error) *error = message;
        allGood = false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const SpriteInfo& a, const SpriteInfo& b) { return a.name < b.name; });
    return allGood;
}

const SpriteInfo* SpriteCatalogue::Find(std::string_view name) const {
    // lower_bound gives the first name not below the wanted one, which may be a different sprite,
    // hence the equality test. The pointer returned reaches into `entries` and goes stale at the
    // next load.
    auto it = std::lower_bound(entries.begin(), entries.end(), name,
                               [](const SpriteInfo& s, std::string_view n) { return s.name < n; });
    return it != entries.end() && it->name == name ? &*it : nullptr;
}

std::string SpriteCatalogue::PathOf(const SpriteInfo& sprite) const {
    return baseFolder + "/" + sprite.file;
}

const SpriteCatalogue& SpriteCatalogue::Current() {
    CurrentState& s = State();
    if (s.installed) return *s.installed;
    if (!s.loaded) {
        // Set before the attempt, so a missing or bad manifest is tried and reported here only
        // once.
        s.loaded = true;
        std::string error;
        const auto path =
            Resources::ResolvePath("Sprites/manifest.json", std::vector<std::string>{""}, &error);
        if (!path || !s.fromAssets.LoadFile(*path, &error)) Logging::DebugLog::Warning("sprites: " + error);
    }
    return s.fromAssets;
}

// Handing the returned pointer back later restores the previous choice, null included. The
// installed catalogue must outlive its time in use.
const SpriteCatalogue* SpriteCatalogue::SetCurrent(const SpriteCatalogue* catalogue) {
    CurrentState& s = State();
    const SpriteCatalogue* previous = s.installed;
    s.installed = catalogue;
    return previous;
}

}  // namespace Veldane::Engine
