#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Veldane::Core {

// One achievement as the player's account holds it.
struct AchievementRecord {
    std::string id;
    double progress = 0.0;    // percent, 0..100
    int64_t unlockedAt = 0;   // seconds since the epoch when it reached 100; 0 while locked
};

// The local game-service account, "account.db" in the data folder: the player's name, whether
// they are signed in, and the progress of every achievement. SQLite in WAL mode, synchronous
// FULL, opened without following a symbolic link; a damaged file is moved aside with a message.
class GameAccountDatabase {
public:
    static constexpr const char* kFileName = "account.db";

    // Null, with `*problem` set, when no usable file can be had in `dir`.
    static std::unique_ptr<GameAccountDatabase> Open(const std::string& dir, std::string* problem);
    ~GameAccountDatabase();
    GameAccountDatabase(const GameAccountDatabase&) = delete;
    GameAccountDatabase& operator=(const GameAccountDatabase&) = delete;

    bool SignedIn() const;
    bool SetSignedIn(bool signedIn);
    std::string PlayerName() const;  // empty until set
    bool SetPlayerName(const std::string& name);

    // Raises the progress of `id` (never lowers it); the first time it reaches 100 the unlock time
    // is `now`. False when it could not be written.
    bool ReportProgress(const std::string& id, double percent, int64_t now);
    std::optional<AchievementRecord> Find(const std::string& id) const;
    std::vector<AchievementRecord> All() const;

private:
    GameAccountDatabase() = default;
    std::string Value(const char* key) const;
    bool SetValue(const char* key, const std::string& value);

    std::string path;
    sqlite3* db = nullptr;  // owned
};

}  // namespace Veldane::Core
