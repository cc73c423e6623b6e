// Any stored profile: the input fills a settings store line by line, as the game, a damaged disk
// or a player with a database editor could have left it, then every read of the protected store
// runs. A value reads through only when its check value matches; what the store writes it reads
// back; the profile start-up and the coin and star systems cope with whatever is stored.
//
// One operation per line, fields separated by single spaces (the last field runs to the line end):
//   i KEY N      plain int, unsigned           f KEY X      plain float
//   s KEY TEXT   plain string, unsigned        si KEY N     signed int (as the game writes it)
//   ss KEY TEXT  signed string                 d KEY        delete key and companions
//   start        build the profile (loader, manager, coins and stars)
//   buy N | spend N | addstar N | spendstar | vibe          profile operations once started
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/ProtectedSettingsStore.h"
#include "engine/Device.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/StarSystem.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Game::Common::PuzzleMatchManager;

namespace {

const char* const kProfileKeys[] = {"num_lives",      "num_coins",     "num_stars",      "num_star_price",
                                    "sound_enabled",  "music_enabled", "vibe_enabled",   "next_level",
                                    "level_stars_1",  "level_score_1", "num_boosters_0", "num_boosters_1",
                                    "num_boosters_3", "RatedStar",     "NoAds",          "GiftDay",
                                    "isAutoLogin",    "AllClear",      "buildVersion"};

std::vector<std::string_view> SplitFields(std::string_view line, std::size_t maxFields) {
    std::vector<std::string_view> fields;
    while (!line.empty() && fields.size() + 1 < maxFields) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) break;
        fields.push_back(line.substr(0, space));
        line.remove_prefix(space + 1);
    }
    fields.push_back(line);
    return fields;
}

// A decimal number that fits an int; anything else reads as 0, as a fuzzer's junk should.
int ToInt(std::string_view text) {
    long long value = 0;
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) return 0;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return 0;
    return static_cast<int>(value);
}

// A default that differs from `v`, so a read that fell back to it shows.
int Other(int v) {
    return v == 2147483647 ? v - 1 : v + 1;
}

float ToFloat(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    return end && *end == '\0' ? value : 0.0f;
}

// The read rule, restated from the stored entries: the check value must be the one for this
// value text under the salt index that was stored with it.
bool SignatureHolds(const Engine::SettingsStore& store, const std::string& key, const char* type,
                    const std::string& text) {
    if (!store.HasKey(key + "_encryption_check")) return false;
    const std::string expected =
        ProtectedSettingsStore::CheckValue(type, text, store.GetInt(key + "_used_key", 0));
    return !expected.empty() && store.GetString(key + "_encryption_check") == expected;
}

void CheckReads(const Engine::SettingsStore& store, const std::string& key) {
    const int value = ProtectedSettingsStore::GetInt(key, -7);
    if (value != -7) {
        Fuzz::Require(store.GetInt(key, Other(value)) == value, "an int reads through only as it is stored");
        Fuzz::Require(SignatureHolds(store, key, "int", std::to_string(value)),
                      "an int reads through only with its check value");
    }
    if (value != -7)
        Fuzz::Require(ProtectedSettingsStore::GetInt(key) == value, "a verified int ignores the default");
    const std::string text = ProtectedSettingsStore::GetString(key, "\x01");
    if (text != "\x01") {
        Fuzz::Require(store.GetString(key, "\x02") == text, "a string reads through only as it is stored");
        Fuzz::Require(SignatureHolds(store, key, "string", text),
                      "a string reads through only with its check value");
    }
    Fuzz::Require(ProtectedSettingsStore::HasKey(key) == store.HasKey(key),
                  "HasKey looks only at the plain key");
}

struct Profile {
    std::unique_ptr<Engine::World> world;
    Game::Common::CoinsSystem* coins = nullptr;
    Game::Common::StarSystem* stars = nullptr;
};

}  // namespace

VELDANE_FUZZ_SETUP(ProtectedStore) {
    Fuzz::SilenceLog();
    static Engine::RecordingDevice device;
    Engine::Device::SetCurrent(&device);
}

VELDANE_FUZZ_TARGET(ProtectedStore) {
    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::InMemory();
    ProtectedSettingsStore::Attach(store.get());
    ProtectedSettingsStore::SeedSaltChoice(size);
    std::set<std::string> keys(std::begin(kProfileKeys), std::end(kProfileKeys));
    Profile profile;

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const auto f = SplitFields(line, 3);
        const std::string_view op = f[0];
        const std::string key = f.size() > 1 ? std::string(f[1]) : std::string();
        const std::string_view value = f.size() > 2 ? f[2] : std::string_view();
        if (f.size() >= 2 && keys.size() < 64) keys.insert(key);
        if (op == "i" && f.size() >= 2) {
            store->SetInt(key, ToInt(value));
        } else if (op == "f" && f.size() >= 2) {
            store->SetFloat(key, ToFloat(value));
        } else if (op == "s" && f.size() >= 2) {
            store->SetString(key, std::string(value));
        } else if (op == "si" && f.size() >= 2) {
            const int v = ToInt(value);
            ProtectedSettingsStore::SetInt(key, v);
            Fuzz::Require(ProtectedSettingsStore::GetInt(key, Other(v)) == v, "a signed int reads back");
        } else if (op == "ss" && f.size() >= 2) {
            ProtectedSettingsStore::SetString(key, std::string(value));
            Fuzz::Require(ProtectedSettingsStore::GetString(key, "\x01") == value,
                          "a signed string reads back");
        } else if (op == "d" && f.size() >= 2) {
            ProtectedSettingsStore::DeleteKey(key);
            Fuzz::Require(ProtectedSettingsStore::GetInt(key, 5) == 5, "a deleted int reads as the default");
        } else if (op == "start" && !profile.world) {
            profile.world = std::make_unique<Engine::World>();
            profile.world->CreateObject("Loader").AddComponent<Game::Common::Loader>();
            PuzzleMatchManager* manager = PuzzleMatchManager::instance;
            Fuzz::Require(manager != nullptr, "the profile starts on any stored data");
            profile.coins = manager->coinsSystem;
            profile.stars = manager->starSystem;
            Fuzz::Require(manager->canVibrate() == (ProtectedSettingsStore::GetInt("vibe_enabled") == 1),
                          "the vibration switch mirrors its stored value");
        } else if (profile.world) {
            const int amount = ToInt(key);
            if (op == "buy") {
                profile.coins->BuyCoins(amount);
            } else if (op == "spend") {
                profile.coins->SpendCoins(amount);
                if (amount >= 0)
                    Fuzz::Require(profile.coins->Coins() >= 0, "spending never leaves a negative balance");
            } else if (op == "addstar") {
                profile.stars->AddStar(amount);
            } else if (op == "spendstar") {
                profile.stars->SpendStar();
                int stars = 0, price = 0;
                profile.stars->GetStarData(stars, price);
                Fuzz::Require(stars >= 0, "a star box never leaves a negative star count");
            } else if (op == "vibe") {
                PuzzleMatchManager::instance->ToggleVibrate();
            }
        }
    }

    for (const std::string& key : keys) CheckReads(*store, key);
    profile.world.reset();
    Fuzz::Require(PuzzleMatchManager::instance == nullptr, "the manager goes with its world");

    // Whatever was stored around it, what the store signs it reads back.
    int n = 0;
    for (const std::string& key : keys) {
        ProtectedSettingsStore::SetInt(key, n);
        Fuzz::Require(ProtectedSettingsStore::GetInt(key, Other(n)) == n, "a rewritten int reads back");
        ++n;
    }
    ProtectedSettingsStore::Attach(nullptr);
    return 0;
}
