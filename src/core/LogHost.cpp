/*
 * Keeps one JLog alive across scene loads and switches its tags on by name or number. Ensure
 * registers the template once per world and instantiates it; Awake then creates the log, sizes the
 * tag table and applies the environment variable. That order matters, because EnableTags gives up
 * on an empty table.
 */
#include "core/LogHost.h"

#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "logging/DebugLog.h"
#include "logging/JTags.h"

namespace Veldane::Core {

namespace {

struct TagName {
    const char* name;
    unsigned tag;
};

// Names are compared exactly, case included, so a list must spell them as they stand here.
constexpr TagName kTagNames[] = {
    {"PLATFORM_LOGIN", 0}, {"CLINET_DATA", 1}, {"GAME_MODE", 2}, {"INGAME_PLAY", 3}, {"UI", 4},
    {"DEV", 5},           {"SC_INFO", 6},     {"IAP", 7},       {"ADVERTISE", 8},   {"ACHIEVEMENT", 9},
    {"TILEDROP", 10},     {"NOTIFICATION", 11}, {"REGENERATE", 12},
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A tag by name or by number; false for anything else.
bool FindTag(std::string_view word, unsigned* tag) {
    for (const TagName& t : kTagNames)
        if (word == t.name) {
            *tag = t.tag;
            return true;
        }
    // At most three digits keep n below 1000, so the sum cannot overflow.
    if (word.empty() || word.size() > 3) return false;
    unsigned n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n >= Logging::JTags::JTagsEnd) return false;
    *tag = n;
    return true;
}

}  // namespace

void LogHost::Ensure(Engine::World& world) {
    if (Logging::JLog::instance) return;
    if (!world.HasTemplate(TEMPLATE_PATH))
        world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            Engine::GameObject& o = w.CreateObject("JLog", parent);
            o.AddComponent<LogHost>();
            return o;
        });
    world.Instantiate(TEMPLATE_PATH);
}

bool LogHost::EnableTags(std::string_view list, std::string* unknown) {
    // Before InitializeLogTags has run there is nothing to switch; this false leaves `unknown`
    // untouched.
    if (Logging::JLog::enableLogTags.empty()) return false;
    if (Trim(list) == "all") {
        Logging::JLog::IsEnabledTagAll(true);
        return true;
    }
    bool allKnown = true;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view word = Trim(list.substr(0, comma));
        // After the last word the list becomes empty and ends the loop: "UI, 11" gives "UI", then
        // "11".
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        // Stray commas are no error: "UI,,DEV" reads as two tags.
        if (word.empty()) continue;
        unsigned tag = 0;
        // The size is tested too, since a known tag may still lie beyond the table as it was set
        // up.
        if (FindTag(word, &tag) && tag < Logging::JLog::enableLogTags.size()) {
            Logging::JLog::enableLogTags[tag] = true;
            continue;
        }
        allKnown = false;
        if (unknown) *unknown += (unknown->empty() ? "" : ", ") + std::string(word);
    }
    return allKnown;
}

void LogHost::Awake() {
    if (Logging::JLog::instance) {
        world().Destroy(gameObject());
        return;
    }
    log = std::make_unique<Logging::JLog>(recordTimeStamp);
    // The argument is the number of tags between JTag::END and JTagsEnd, not the total.
    Logging::JLog::InitializeLogTags(Logging::JTags::JTagsEnd - static_cast<int>(Logging::JTag::END));
    if (const char* chosen = std::getenv(TAGS_VARIABLE); chosen && *chosen) {
        std::string unknown;
        if (!EnableTags(chosen, &unknown))
            Logging::DebugLog::Warning(std::string(TAGS_VARIABLE) + ": no log tag called " + unknown);
    }
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace Veldane::Core
