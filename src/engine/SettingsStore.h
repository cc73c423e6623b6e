#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace Veldane::Engine {

// The engine's key-value settings store: int, float and string values by key, cached in
// memory and written to "settings.db" (SQLite, WAL, synchronous FULL) in the data folder.
//
// - Values are typed. A getter of another type than the stored value answers its default,
//   as for an absent key (an int never reads through GetFloat or GetString); HasKey is true
//   for any type. Setting a key with another type replaces the value and its type.
// - Set, DeleteKey and DeleteAll change memory only; Save writes every change since the last
//   successful Save in one transaction. What Save returned true for survives a crash of the
//   process and, with synchronous FULL, a power cut. A failed Save keeps the changes pending
//   so the next Save tries again. Destroying the store saves pending changes.
// - Open never fails: a damaged file is moved aside to "settings.db.corrupt-<n>" and the store
//   starts empty; a folder that cannot be written leaves the store in memory only (IsPersistent
//   false, Save false). Both are reported on the debug log.
// Main thread only.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";

    // Opens (creating folder and file when missing) the store in `dir`.
    static std::unique_ptr<SettingsStore> Open(const std::string& dir);
    // A store that never touches the disk (tests, throwaway runs).
    static std::unique_ptr<SettingsStore> InMemory();
    // $XDG_DATA_HOME/veldane, else ~/.local/share/veldane. Open creates it.
    static std::string DefaultDataDir();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    enum class ValueType { None, Int, Float, String };
    ValueType TypeOf(const std::string& key) const;
    std::vector<std::string> Keys() const;  // in key order
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // True when every change is durably committed; false for a memory-only store.
    bool Save();
    // Save, with the database file at `otherPath` attached as "other" and `alsoWrite` run inside
    // the same transaction: both files change, or (when `alsoWrite` or the commit fails) neither
    // does and the changes stay pending. `otherPath` is bound as a value, never spliced into SQL.
    // In WAL mode the two files commit one after the other, this store's first: a crash between
    // them leaves this store's changes without the other's, never the reverse.
    bool SaveWithAttached(const std::string& otherPath,
                          const std::function<bool(sqlite3* db, std::string* reason)>& alsoWrite);
    // Forgets every change since the last successful Save, reading the file again.
    void DiscardChanges();
    bool IsPersistent() const { return db != nullptr; }
    // The file was damaged and mended on opening (an index rebuilt, unreadable entries left out):
    // some values may be gone, which the profile reports by name.
    bool WasRepaired() const { return repaired; }
    // Why a store opened from a folder is memory-only; empty when it is persistent or in memory on purpose.
    const std::string& OpenProblem() const { return problem; }
    // The database file (where it would be for a memory-only store; empty for InMemory).
    std::string Path() const { return path; }

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, Corrupt, Unavailable };

    SettingsStore() = default;
    OpenResult TryOpen(std::string* reason);
    OpenResult LoadRows(std::string* reason);
    void CloseDb();
    bool DropForeignObjects(const std::vector<std::pair<std::string, std::string>>& objects,
                            std::string* reason);
    bool WriteChanges(std::string* reason,
                      const std::function<bool(sqlite3*, std::string*)>* alsoWrite = nullptr);
    void Set(const std::string& key, Value value);

    std::string path;
    sqlite3* db = nullptr;  // owned; null when memory-only
    std::map<std::string, Value> values;
    std::set<std::string> dirty;  // keys set or deleted since the last successful Save
    bool clearAll = false;        // DeleteAll pending
    bool saveFailureReported = false;
    std::string problem;
    bool repaired = false;
};

}  // namespace Veldane::Engine
