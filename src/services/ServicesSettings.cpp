/*
 * Reads the services settings from a JSON file and two flags, and holds the copy the program
 * shares. Load vets the file and hands its text to Parse, which starts from the defaults and
 * overwrites only what passes its check, so a bad entry costs that entry alone and adds a line to
 * `problems`. ApplyFlag changes one settings object in place. SetCurrent stores a copy that
 * Current hands out, with no lock around either.
 */
#include "services/ServicesSettings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Veldane::Core {

namespace {

// Holds the built-in defaults until SetCurrent is called.
ServicesSettings current;

using Json = nlohmann::json;

// A number in [min, max] at `key` of `object` into `out`; anything else is reported and skipped.
void ReadNumber(const Json& object, const char* key, double min, double max, double& out,
                const std::string& where, std::vector<std::string>& problems) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_number()) {
        problems.push_back(where + key + ": expected a number, keeping " + Json(out).dump());
        return;
    }
    const double value = it->get<double>();
    // Both bounds are allowed. A NaN compares false with either of them, so it needs the finite
    // test. A fill_rate of 1.5 is reported as "1.5 is outside 0..1" and `out` keeps its value.
    if (!std::isfinite(value) || value < min || value > max) {
        std::ostringstream text;
        text << where << key << ": " << it->dump() << " is outside " << min << ".." << max << ", keeping "
             << out;
        problems.push_back(text.str());
        return;
    }
    out = value;
}

// One of `names` at `key`; the index of the name found, or `fallback` with a report.
template <std::size_t N>
int ReadChoice(const Json& object, const char* key, const char* const (&names)[N], int fallback,
               std::vector<std::string>& problems) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_string()) {
        const std::string value = it->get<std::string>();
        for (std::size_t i = 0; i < N; ++i)
            if (value == names[i]) return static_cast<int>(i);
    }
    // Reached by a value of another type as well as by an unknown name. For the stores the list
    // reads "closed" or "sandbox", each in quotes. `fallback` is used as an index into `names`
    // too, so it must be a valid position.
    std::string choices;
    for (std::size_t i = 0; i < N; ++i) choices += (i ? " or \"" : "\"") + std::string(names[i]) + "\"";
    problems.push_back(std::string(key) + ": " + it->dump() + " is not " + choices + ", keeping \"" +
                       names[fallback] + "\"");
    return fallback;
}

// Entries are looked up by exact name, so without this a misspelt one would be passed over in
// silence.
void WarnUnknown(const Json& object, std::initializer_list<const char*> known, const std::string& where,
                 std::vector<std::string>& problems) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) problems.push_back(where + it.key() + ": unknown entry, ignored");
    }
}

void ReadNetwork(const Json& networks, const char* name, AdNetworkSettings& out,
                 std::vector<std::string>& problems) {
    auto it = networks.find(name);
    if (it == networks.end()) return;
    // Ends in a dot so a key can follow directly, as in "ad_networks.video.fill_rate"; the report
    // on the network itself cuts that dot off.
    const std::string where = std::string("ad_networks.") + name + ".";
    if (!it->is_object()) {
        problems.push_back(where.substr(0, where.size() - 1) + ": expected an object, ignored");
        return;
    }
    WarnUnknown(*it, {"fill_rate", "failure_rate", "delay_seconds"}, where, problems);
    // Each call writes its own field, so one bad value leaves the other two entries in force.
    ReadNumber(*it, "fill_rate", 0.0, 1.0, out.fillRate, where, problems);
    ReadNumber(*it, "failure_rate", 0.0, 1.0, out.failureRate, where, problems);
    ReadNumber(*it, "delay_seconds", 0.0, 60.0, out.delaySeconds, where, problems);
}

// ReadChoice returns a position in this list and Parse casts it to StoreKind, so the order must
// follow that enum; the list below is tied to AdsKind in the same way.
const char* const kStoreNames[] = {"closed", "sandbox"};
const char* const kAdsNames[] = {"house", "none"};

}  // namespace

std::string ServicesSettings::DefaultPath() {
    // The base directory rules: a relative XDG_CONFIG_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/veldane/" + kFileName;
    std::string home;
    // An unset or empty HOME falls through to the user's entry in the password database.
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    // Load takes an empty path as having no file and gives the defaults without a report.
    if (home.empty()) return {};
    return home + "/.config/veldane/" + kFileName;
}

ServicesSettings ServicesSettings::Load(const std::string& path, std::vector<std::string>& problems) {
    if (path.empty()) return {};
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A missing file, or a parent that is not a folder, is an ordinary start without settings
        // and stays quiet; other errors are reported.
        if (errno != ENOENT && errno != ENOTDIR)
            problems.push_back(path + ": cannot be read (" + std::strerror(errno) + "), using the defaults");
        return {};
    }
    // Tested before the open, because opening a FIFO for reading would wait for a writer. stat
    // follows links, so a link to a regular file is accepted.
    if (!S_ISREG(info.st_mode)) {
        problems.push_back(path + ": not a regular file, using the defaults");
        return {};
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxFileBytes) {
        problems.push_back(path + ": larger than " + std::to_string(kMaxFileBytes / 1024) +
                           " KiB, using the defaults");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": cannot be read, using the defaults");
        return {};
    }
    std::string text;
    // Room for one byte more than allowed: a file that grew after stat fills it and is refused
    // below, while one of exactly kMaxFileBytes passes. A shorter file ends the read early, and
    // gcount gives the length that was read.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        problems.push_back(path + ": larger than " + std::to_string(kMaxFileBytes / 1024) +
                           " KiB, using the defaults");
        return {};
    }
    return Parse(text, path, problems);
}

ServicesSettings ServicesSettings::Parse(const std::string& text, const std::string& source,
                                         std::vector<std::string>& problems) {
    ServicesSettings settings;
    // Gathered without the file's name, which the helpers do not know; the loop at the end puts
    // `source` before each line.
    std::vector<std::string> found;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        problems.push_back(source + ": not valid JSON, using the defaults");
        return settings;
    }
    if (!root.is_object()) {
        problems.push_back(source + ": expected a JSON object, using the defaults");
        return settings;
    }
    WarnUnknown(root, {"store", "ads", "ad_networks", "video_seconds", "player_name", "stats_url"}, "",
                found);
    if (auto it = root.find("player_name"); it != root.end()) {
        const std::string name = it->is_string() ? it->get<std::string>() : std::string();
        bool printable = it->is_string() && !name.empty();
        // Refuses control characters and DEL. Bytes from 0x80 up pass, so a name may hold UTF-8
        // letters.
        for (unsigned char c : name) printable = printable && c >= 0x20 && c != 0x7F;
        size_t letters = 0;
        // Counts UTF-8 code points by skipping continuation bytes, which have 10 as their top
        // bits. "é" is C3 A9: C3 counts, A9 does not, so it is one letter and not two.
        for (unsigned char c : name) letters += (c & 0xC0) != 0x80 ? 1 : 0;
        if (printable && letters <= kMaxPlayerName)
            settings.playerName = name;
        else
            found.push_back("player_name: expected a name of 1 to " + std::to_string(kMaxPlayerName) +
                            " printable letters, ignored");
    }
    if (auto it = root.find("stats_url"); it != root.end()) {
        // Never quoted back: it may carry a password.
        if (it->is_string())
            settings.statsUrl = it->get<std::string>();
        else
            found.push_back("stats_url: expected a string, ignored");
    }
    // The value already in `settings` goes in as the fallback, so a missing or unknown name leaves
    // the default.
    settings.store = static_cast<StoreKind>(
        ReadChoice(root, "store", kStoreNames, static_cast<int>(settings.store), found));
    settings.ads =
        static_cast<AdsKind>(ReadChoice(root, "ads", kAdsNames, static_cast<int>(settings.ads), found));
    ReadNumber(root, "video_seconds", 0.0, 120.0, settings.videoSeconds, "", found);
    if (auto it = root.find("ad_networks"); it != root.end()) {
        if (it->is_object()) {
            WarnUnknown(*it, {"primary", "secondary", "video"}, "ad_networks.", found);
            ReadNetwork(*it, "primary", settings.primary, found);
            ReadNetwork(*it, "secondary", settings.secondary, found);
            ReadNetwork(*it, "video", settings.video, found);
        } else {
            found.push_back("ad_networks: expected an object, ignored");
        }
    }
    for (std::string& problem : found) problems.push_back(source + ": " + problem);
    return settings;
}

// Changes a field only when the value is known; otherwise it fills `error` and leaves the settings
// as they were. Called on settings that Load returned, it overrides the file's choice.
bool ServicesSettings::ApplyFlag(const std::string& flag, const std::string& value, std::string& error) {
    if (flag == "--store") {
        if (value == "closed" || value == "sandbox") {
            store = value == "sandbox" ? StoreKind::Sandbox : StoreKind::Closed;
            return true;
        }
        error = "--store takes closed or sandbox, not '" + value + "'";
        return false;
    }
    if (flag == "--ads") {
        if (value == "house" || value == "none") {
            ads = value == "none" ? AdsKind::None : AdsKind::House;
            return true;
        }
        error = "--ads takes house or none, not '" + value + "'";
        return false;
    }
    error = "unknown services flag '" + flag + "'";
    return false;
}

// Refers to the shared copy itself, so a caller that keeps the reference sees what a later
// SetCurrent stores.
const ServicesSettings& ServicesSettings::Current() {
    return current;
}

void ServicesSettings::SetCurrent(const ServicesSettings& settings) {
    current = settings;
}

}  // namespace Veldane::Core
