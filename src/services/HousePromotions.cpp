/*
 * Reads the house adverts from JSON text into four lists, one per advert format. Parse collects
 * problems instead of failing, drops unusable entries and fills an empty list with a built-in
 * promotion, so each list has at least one entry. Shipped runs it once on the game's own resource
 * and logs what was wrong.
 */
#include "services/HousePromotions.h"

#include <nlohmann/json.hpp>

#include "core/FileUtils.h"
#include "logging/DebugLog.h"

namespace Veldane::Core {

namespace {

using Json = nlohmann::json;

// An absent key is no problem and leaves `out` empty; a key that holds something other than a list
// is reported.
void ReadList(const Json& root, const char* key, std::vector<HousePromotion>& out, std::vector<std::string>& problems) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_array()) {
        problems.push_back(std::string(key) + ": expected a list");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        auto text = [&entry](const char* field) {
            // A field that is missing or not a string reads as empty, so a wrong type is handled
            // like an absent field.
            auto f = entry.find(field);
            return f != entry.end() && f->is_string() ? f->get<std::string>() : std::string();
        };
        // The values are matched by position, so this order must follow the member order of
        // HousePromotion.
        HousePromotion p{text("image"), text("icon"), text("logo"), text("headline"),
                         text("body"), text("callToAction"), text("action")};
        if (!entry.is_object() || p.image.empty() || p.headline.empty()) {
            // The index is the entry's place in the JSON list, skipped ones included: a bad second
            // banner is reported as "banners[1]".
            problems.push_back(std::string(key) + "[" + std::to_string(i) + "]: needs an image and a headline");
            continue;
        }
        if (p.action.empty()) p.action = "none";
        out.push_back(std::move(p));
    }
}

HousePromotion BuiltIn() {
    return {"pellara_cheer", "map_ship", "map_compass", "Veldane: set sail for treasure!",
            "Ice, chains and anchors await past the reef", "Play", "none"};
}

}  // namespace

HousePromotions HousePromotions::Parse(const std::string& text, std::vector<std::string>& problems) {
    HousePromotions promotions;
    // The `false` turns exceptions off: malformed text comes back as a discarded value, tested on
    // the next line.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back("not a JSON object");
    } else {
        ReadList(root, "banners", promotions.banners, problems);
        ReadList(root, "videos", promotions.videos, problems);
        ReadList(root, "interstitials", promotions.interstitials, problems);
        ReadList(root, "natives", promotions.natives, problems);
    }
    // Runs after both branches, so text that is no JSON object still yields four usable lists.
    for (auto* list : {&promotions.banners, &promotions.videos, &promotions.interstitials, &promotions.natives})
        if (list->empty()) list->push_back(BuiltIn());
    return promotions;
}

const HousePromotions& HousePromotions::Shipped() {
    // Read and parsed on the first call only; later calls return the same object and log nothing
    // again.
    static const HousePromotions shipped = [] {
        std::string error;
        std::vector<std::string> problems;
        const auto text = FileUtils::ReadText(RESOURCE_PATH, &error);
        // An unreadable file is parsed as empty text, which leaves the built-in promotion in each
        // list; the read error is then logged after the parse problem.
        HousePromotions p = Parse(text ? *text : std::string(), problems);
        if (!text) problems.push_back(error);
        for (const std::string& problem : problems)
            Logging::DebugLog::Warning(std::string(RESOURCE_PATH) + ": " + problem);
        return p;
    }();
    return shipped;
}

}  // namespace Veldane::Core
