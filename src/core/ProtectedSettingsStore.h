#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Veldane::Engine {
class SettingsStore;
}

namespace Veldane::Core {

// The secrets that sign stored values. The built-in pair keeps every existing profile readable;
// a deployment replaces it through the file named by VELDANE_PROFILE_SECRETS.
struct ProfileSecrets {
    std::string privateKey;
    std::vector<std::string> salts;

    static const ProfileSecrets& BuiltIn();
    // Loads {"privateKey": "...", "salts": [...]} from a JSON file; false (with a message that never
    // quotes the secrets) when unreadable or malformed, leaving `out` untouched.
    static bool LoadFromFile(const std::string& path, ProfileSecrets& out, std::string* error);
    // Non-empty key and at least one salt of lower-case letters and digits.
    bool Valid(std::string* error) const;
};

// Every value of the player profile is stored with a check value: the MD5 of
// type + "_" + private key + "_" + salt + "_" + value text, in lower-case hex, under
// key + "_encryption_check", and the salt's index under key + "_used_key". A value whose check
// fails reads as the default; the next write re-signs it.
class ProtectedSettingsStore {
public:
    // The store the facade writes to; must outlive its use. Null detaches (reads give defaults).
    static void Attach(Engine::SettingsStore* store);
    static Engine::SettingsStore* Attached();
    // Picks the secrets: VELDANE_PROFILE_SECRETS when set and valid, else the built-in ones.
    static void UseSecrets(const ProfileSecrets& secrets);
    static void ConfigureFromEnvironment();
    // The salt index is drawn from the store's own source, so signing never disturbs the board's.
    static void SeedSaltChoice(uint64_t seed);

    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Commits pending writes to disk; false when they could not be stored.
    static bool Save();

    // While one lives, Save writes nothing and answers true: the changes stay pending for the
    // caller that commits them together with something else (a store delivery).
    class SaveHold {
    public:
        SaveHold() { ++holds; }
        ~SaveHold() { --holds; }
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;

    private:
        friend class ProtectedSettingsStore;
        static inline int holds = 0;
    };

    // The check value for a typed value text with a given salt index ("" for an index out of range).
    static std::string CheckValue(const std::string& type, const std::string& valueText, int saltIndex);
    static std::string Md5Hex(const std::string& text);
};

}  // namespace Veldane::Core
