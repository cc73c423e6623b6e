/*
 * Reads the sprite manifest on first use and answers lookups from memory afterwards. Get builds
 * one shared catalogue by passing the manifest text to Parse, which turns each object member into
 * an entry keyed by its name; Find then searches those entries.
 */
#include "core/SpriteCatalog.h"

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "logging/DebugLog.h"

namespace Veldane::Core {

const SpriteCatalog& SpriteCatalog::Get() {
    static const SpriteCatalog catalog = [] {
        SpriteCatalog c;
        std::string error;
        const auto text = Engine::Resources::ReadText("Sprites/manifest", &error);
        // The short circuit keeps Parse from dereferencing text that was not read; either failure
        // is logged.
        if (!text || !c.Parse(*text, &error)) Logging::DebugLog::Error("sprite manifest: " + error);
        return c;
    }();
    return catalog;
}

bool SpriteCatalog::Parse(const std::string& text, std::string* error) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which fails the
    // object test below.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        const nlohmann::json& entry = it.value();
        // Members that are not objects are skipped, and a field of the wrong shape keeps its
        // default, so one bad entry does not reject the manifest.
        if (!entry.is_object()) continue;
        SpriteInfo info;
        info.name = it.key();
        const auto size = entry.find("size");
        if (size != entry.end() && size->is_array() && size->size() == 2 && (*size)[0].is_number() &&
            (*size)[1].is_number())
            info.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
        const auto slice = entry.find("nineSlice");
        if (slice != entry.end() && slice->is_array() && slice->size() == 4)
            for (size_t i = 0; i < 4; ++i)
                if ((*slice)[i].is_number()) info.nineSlice[i] = (*slice)[i].get<float>();
        const auto group = entry.find("group");
        if (group != entry.end() && group->is_string()) info.group = group->get<std::string>();
        // The key is still intact here: info is only emptied by the assignment, after the map has
        // looked up its name.
        sprites[info.name] = std::move(info);
    }
    return true;
}

const SpriteInfo* SpriteCatalog::Find(const std::string& name) const {
    const auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : &it->second;
}

}  // namespace Veldane::Core
