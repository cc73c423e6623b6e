/*
 * Turns JSON text into named easing curves and serves the shipped set by name. Parse keeps the
 * good entries and reports the bad ones, so one broken curve does not cost the others. Get loads
 * the resource once, logs its problems and from then on only looks names up.
 */
#include "presentation/TweenCurves.h"

#include <nlohmann/json.hpp>

#include "core/FileUtils.h"
#include "logging/DebugLog.h"

namespace Veldane::Presentation {

TweenCurves::Table TweenCurves::Parse(const std::string& text, std::vector<std::string>& problems) {
    Table table;
    // With exceptions off, malformed text gives a discarded value, which fails the object check
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        problems.push_back("not a JSON object of curves");
        return table;
    }
    for (const auto& [name, keys] : doc.items()) {
        if (!name.empty() && name[0] == '_') continue;  // notes for whoever edits the file
        std::vector<Engine::AnimationCurve::Key> parsed;
        // An empty key list counts as an error, so a stored curve has at least one key.
        bool ok = keys.is_array() && !keys.empty();
        for (const auto& key : keys.is_array() ? keys : nlohmann::json::array()) {
            if (!key.is_array() || key.size() != 4) {
                ok = false;
                break;
            }
            for (const auto& number : key) ok = ok && number.is_number();
            if (!ok) break;
            parsed.push_back(
                {key[0].get<float>(), key[1].get<float>(), key[2].get<float>(), key[3].get<float>()});
        }
        if (!ok) {
            problems.push_back(name + ": each key must be [time, value, slope in, slope out]");
            continue;
        }
        table[name] = std::make_shared<const Engine::AnimationCurve>(std::move(parsed));
    }
    return table;
}

std::shared_ptr<const Engine::AnimationCurve> TweenCurves::Get(const std::string& name) {
    // Built on the first call only; if the resource cannot be read the table stays empty and
    // lookups return null.
    static const Table shipped = [] {
        std::string error;
        std::vector<std::string> problems;
        const auto text = Core::FileUtils::ReadText(RESOURCE_PATH, &error);
        Table t = text ? Parse(*text, problems) : Table{};
        if (!text) problems.push_back(error);
        for (const std::string& problem : problems)
            Logging::DebugLog::Warning(std::string(RESOURCE_PATH) + ": " + problem);
        return t;
    }();
    const auto found = shipped.find(name);
    return found != shipped.end() ? found->second : nullptr;
}

}  // namespace Veldane::Presentation
