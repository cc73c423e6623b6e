/*
 * Keeps ints and strings in a settings store together with a check, an MD5 over type, private key,
 * salt and value, so that an entry that no longer fits its check reads as the default. Sign writes
 * the check and the salt's index under suffixed keys, and Verified rebuilds the check from them on
 * each read. All calls share one State. Without an attached store, writes do nothing and reads
 * give defaults. The secrets must be in place before values are read or written, since a check
 * made with other secrets does not match.
 */
#include "core/ProtectedSettingsStore.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/DataFile.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "logging/DebugLog.h"

namespace Veldane::Core {

namespace {

// Both suffixes belong to the stored format: "num_stars" is accompanied by
// "num_stars_encryption_check" and "num_stars_used_key". With other suffixes, existing values
// would lose their checks and read as defaults.
const char* kCheckSuffix = "_encryption_check";
const char* kIndexSuffix = "_used_key";

struct State {
    // Borrowed, never freed here: the owner must keep it alive while attached, or call Attach with
    // null first.
    Engine::SettingsStore* store = nullptr;
    ProfileSecrets secrets = ProfileSecrets::BuiltIn();
    Engine::Random saltChoice{0x5a17u};
};

// Built on first use, so it is ready even for a call made during static initialization.
State& S() {
    static State state;
    return state;
}

}  // namespace

bool ProfileSecrets::Valid(std::string* error) const {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (privateKey.empty()) return fail("the private key is empty");
    // Sign needs at least one salt to choose from.
    if (salts.empty()) return fail("the salt table is empty");
    for (const std::string& salt : salts) {
        if (salt.empty()) return fail("a salt is empty");
        for (char c : salt)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return fail("a salt holds characters other than a-z and 0-9");
    }
    return true;
}

bool ProfileSecrets::LoadFromFile(const std::string& path, ProfileSecrets& out, std::string* error) {
    std::string text;
    std::string readError;
    if (!Engine::DataFile::Read(path, text, &readError)) {
        if (error) *error = "cannot read " + path + ": " + readError;
        return false;
    }
    // The false turns parse exceptions off; malformed text gives a discarded value, which the next
    // test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // contains comes before each [] because reading a missing key from a const document is
    // undefined.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("privateKey") || !doc["privateKey"].is_string() ||
        !doc.contains("salts") || !doc["salts"].is_array()) {
        if (error) *error = path + ": expected an object with a string \"privateKey\" and an array \"salts\"";
        return false;
    }
    ProfileSecrets loaded;
    loaded.privateKey = doc["privateKey"].get<std::string>();
    for (const auto& s : doc["salts"]) {
        if (!s.is_string()) {
            if (error) *error = path + ": every salt must be a string";
            return false;
        }
        loaded.salts.push_back(s.get<std::string>());
    }
    std::string why;
    if (!loaded.Valid(&why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    // Written only after every check has passed, so a failed load leaves the caller's secrets as
    // they were.
    out = std::move(loaded);
    return true;
}

namespace {
// The type is part of the check, so the int 5 and the string "5" do not share one. The salt is
// chosen anew on each write, and its index has to be stored or the check could not be rebuilt.
void Sign(Engine::SettingsStore& store, const std::string& key, const std::string& type, const std::string& text) {
    const int index = S().saltChoice.Range(static_cast<int>(S().secrets.salts.size()));
    store.SetString(key + kCheckSuffix, ProtectedSettingsStore::CheckValue(type, text, index));
    store.SetInt(key + kIndexSuffix, index);
}

bool Verified(const Engine::SettingsStore& store, const std::string& key, const std::string& type, const std::string& text) {
    if (!store.HasKey(key + kCheckSuffix)) return false;
    const int index = store.GetInt(key + kIndexSuffix, 0);
    const std::string expected = ProtectedSettingsStore::CheckValue(type, text, index);
    // An index outside the table or a failed digest gives an empty `expected`. Without the first
    // test, an empty stored check would match it.
    return !expected.empty() && store.GetString(key + kCheckSuffix) == expected;
}
}  // namespace

namespace {
bool EndsWith(const std::string& text, const std::string& suffix) {
    // The text must be longer than the suffix, so a key that is only a suffix does not yield an
    // empty name.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// After the store mended a damaged file, the signed values that did not come through whole: a value
// whose check fails, or whose own entry is gone while its check and salt index are still there. An
// entry with neither companion was never signed (or is a damaged name) and is not a value.
std::vector<std::string> LostValues(const Engine::SettingsStore& store) {
    std::vector<std::string> candidates;
    for (const std::string& key : store.Keys()) {
        if (EndsWith(key, kCheckSuffix)) {
            candidates.push_back(key.substr(0, key.size() - std::strlen(kCheckSuffix)));
        } else if (EndsWith(key, kIndexSuffix)) {
            candidates.push_back(key.substr(0, key.size() - std::strlen(kIndexSuffix)));
        }
    }
    // A value with both companions was collected twice; unique drops only neighbours, so the sort
    // must come first.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<std::string> lost;
    for (const std::string& key : candidates) {
        bool whole = false;
        const bool bothCompanions = store.HasKey(key + kCheckSuffix) && store.HasKey(key + kIndexSuffix);
        switch (store.TypeOf(key)) {
            case Engine::SettingsStore::ValueType::None:
                // Gone with both companions left: its own name was damaged. One companion alone is
                // a damaged companion's name, not a value.
                if (!bothCompanions) continue;
                break;
            case Engine::SettingsStore::ValueType::Int:
                whole = Verified(store, key, "int", std::to_string(store.GetInt(key)));
                break;
            case Engine::SettingsStore::ValueType::String:
                whole = Verified(store, key, "string", store.GetString(key));
                break;
            // This class signs only ints and strings, so an entry of another type beside a
            // companion counts as lost.
            default:
                break;
        }
        if (!whole) lost.push_back(key);
    }
    return lost;
}
}  // namespace

// After a repair the values are verified with the secrets set at this moment, so secrets of one's
// own must be set before attaching, or sound values are reported as lost. Null detaches the store.
void ProtectedSettingsStore::Attach(Engine::SettingsStore* store) {
    S().store = store;
    if (!store || !store->WasRepaired()) return;
    const std::vector<std::string> lost = LostValues(*store);
    if (lost.empty()) return;
    // They still read as their defaults, as any value failing its check does; this says which.
    std::string names;
    for (const std::string& key : lost) names += (names.empty() ? "" : ", ") + key;
    Logging::DebugLog::Warning("profile: '" + store->Path() + "' was repaired, and " + std::to_string(lost.size()) +
                               " value(s) did not survive and read as their defaults: " + names);
}
Engine::SettingsStore* ProtectedSettingsStore::Attached() { return S().store; }

void ProtectedSettingsStore::UseSecrets(const ProfileSecrets& secrets) {
    std::string why;
    if (!secrets.Valid(&why)) {
        Logging::DebugLog::Error("profile signing: " + why + "; keeping the current secrets");
        return;
    }
    // From here on, values signed with different secrets read as defaults until they are written
    // again.
    S().secrets = secrets;
}

void ProtectedSettingsStore::ConfigureFromEnvironment() {
    const char* path = std::getenv("VELDANE_PROFILE_SECRETS");
    // Unset and empty both mean no file was chosen, and the current secrets stay.
    if (!path || !*path) return;
    ProfileSecrets loaded;
    std::string why;
    if (ProfileSecrets::LoadFromFile(path, loaded, &why))
        S().secrets = std::move(loaded);
    else
        Logging::DebugLog::Error("profile signing: " + why + "; using the built-in secrets");
}

void ProtectedSettingsStore::SeedSaltChoice(uint64_t seed) { S().saltChoice.Seed(seed); }

// Gives 32 lower-case hex digits, or an empty string when the digest fails, which Verified treats
// as no match.
std::string ProtectedSettingsStore::Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0xAF becomes "a", then "f".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

// The order and the underscores are part of the format: for the int 42 the text is "int", the key,
// the salt and "42", joined by "_". Any change here makes all stored checks fail.
std::string ProtectedSettingsStore::CheckValue(const std::string& type, const std::string& valueText, int saltIndex) {
    const auto& secrets = S().secrets;
    if (saltIndex < 0 || saltIndex >= static_cast<int>(secrets.salts.size())) return {};
    // The strings are UTF-8 already, so their bytes are what is digested.
    return Md5Hex(type + "_" + secrets.privateKey + "_" + secrets.salts[static_cast<size_t>(saltIndex)] + "_" + valueText);
}


void ProtectedSettingsStore::SetInt(const std::string& key, int value) {
    Engine::SettingsStore* store = S().store;
    if (!store) return;
    store->SetInt(key, value);
    Sign(*store, key, "int", std::to_string(value));
}

void ProtectedSettingsStore::SetString(const std::string& key, const std::string& value) {
    Engine::SettingsStore* store = S().store;
    if (!store) return;
    store->SetString(key, value);
    Sign(*store, key, "string", value);
}

int ProtectedSettingsStore::GetInt(const std::string& key, int defaultValue) {
    Engine::SettingsStore* store = S().store;
    if (!store || !store->HasKey(key)) return defaultValue;
    const int value = store->GetInt(key, defaultValue);
    // A failed check gives the default but leaves the entry in place; the next SetInt signs it
    // afresh.
    return Verified(*store, key, "int", std::to_string(value)) ? value : defaultValue;
}

std::string ProtectedSettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    Engine::SettingsStore* store = S().store;
    if (!store || !store->HasKey(key)) return defaultValue;
    const std::string value = store->GetString(key, defaultValue);
    return Verified(*store, key, "string", value) ? value : defaultValue;
}

// Looks only for the entry, not its check, so it can be true for a key whose value reads as its
// default.
bool ProtectedSettingsStore::HasKey(const std::string& key) {
    Engine::SettingsStore* store = S().store;
    return store && store->HasKey(key);
}

void ProtectedSettingsStore::DeleteKey(const std::string& key) {
    Engine::SettingsStore* store = S().store;
    if (!store) return;
    store->DeleteKey(key);
    // The companions must go too: left behind, they would make LostValues report the deleted key
    // as lost after a repair.
    store->DeleteKey(key + kCheckSuffix);
    store->DeleteKey(key + kIndexSuffix);
}

void ProtectedSettingsStore::DeleteAll() {
    // Empties the whole attached store, unsigned entries included.
    if (Engine::SettingsStore* store = S().store) store->DeleteAll();
}

bool ProtectedSettingsStore::Save() {
    // While a hold is active nothing is written, yet the caller gets true; the changes stay in the
    // attached store and need a later Save.
    if (SaveHold::holds > 0) return true;
    Engine::SettingsStore* store = S().store;
    return store && store->Save();
}

}  // namespace Veldane::Core
