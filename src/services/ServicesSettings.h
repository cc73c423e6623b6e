#pragma once
#include <string>
#include <vector>

namespace Veldane::Core {

// How one house advert network behaves: how often a request gets an advert, how often a loaded
// one then fails to play, and how long a request takes.
struct AdNetworkSettings {
    double fillRate = 1.0;       // 0..1: chance that a request gets an advert
    double failureRate = 0.0;    // 0..1: chance that a loaded advert fails when shown
    double delaySeconds = 0.5;   // from a request to its answer
};

enum class StoreKind { Closed, Sandbox };
enum class AdsKind { House, None };

// The operator's choice of service providers, read from
// $XDG_CONFIG_HOME/veldane/services.json (default ~/.config/veldane/services.json), with a run's
// flags on top. A missing file means the defaults; a broken one is reported and the defaults kept,
// entry by entry, so a typo never stops the game.
struct ServicesSettings {
    static constexpr const char* kFileName = "services.json";
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    StoreKind store = StoreKind::Closed;  // "store": "closed" | "sandbox"
    AdsKind ads = AdsKind::House;         // "ads": "house" | "none"
    // "ad_networks": {"primary": {...}, "secondary": {...}, "video": {...}}
    AdNetworkSettings primary;
    AdNetworkSettings secondary;
    AdNetworkSettings video;
    double videoSeconds = 3.0;  // "video_seconds": how long a house video plays
    std::string playerName;     // "player_name": the local game account's name; empty keeps the stored one
    static constexpr std::size_t kMaxPlayerName = 16;
    // "stats_url": the shared level statistics server (a PostgreSQL connection string or URL);
    // empty: the statistics stay on this machine. VELDANE_STATS_URL overrides it.
    std::string statsUrl;

    // $XDG_CONFIG_HOME/veldane/services.json, else ~/.config/veldane/services.json.
    static std::string DefaultPath();
    // Reads the file at `path`; a missing file gives the defaults without a word. Every problem
    // (unreadable, not JSON, an unknown entry, a value of the wrong kind or out of range) is
    // added to `problems` as "path: what", and the entry keeps its default.
    static ServicesSettings Load(const std::string& path, std::vector<std::string>& problems);
    // The same, from text already read; `source` names it in messages.
    static ServicesSettings Parse(const std::string& text, const std::string& source,
                                  std::vector<std::string>& problems);

    // A run's flag over the file: "--store" with "closed" or "sandbox", "--ads" with "house" or
    // "none". False, with `error` set, for an unknown flag or value.
    bool ApplyFlag(const std::string& flag, const std::string& value, std::string& error);
    static bool IsFlag(const std::string& flag) { return flag == "--store" || flag == "--ads"; }

    // The settings this run uses (the defaults until set).
    static const ServicesSettings& Current();
    static void SetCurrent(const ServicesSettings& settings);
};

}  // namespace Veldane::Core
