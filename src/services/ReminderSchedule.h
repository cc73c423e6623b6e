#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Veldane::Core {

// The reminders the game has asked for, kept in "reminders.db" in the data folder, so the timer
// that shows one after the game has closed knows it is still wanted, and the game knows at its
// next start what was shown and what never was. SQLite in WAL mode, synchronous FULL, opened
// without following a link; a damaged file is moved aside with a message and the schedule starts
// empty. The game and a reminder being shown may write it at the same time; within the game,
// the timers' thread may too.
class ReminderSchedule {
public:
    static constexpr const char* kFileName = "reminders.db";

    enum class Kind { Daily = 0, Comeback = 1 };
    enum class State { Scheduled = 0, Shown = 1 };

    struct Entry {
        int id = 0;
        Kind kind = Kind::Daily;
        int text = 0;     // which of the game's own titles
        std::string due;  // "YYYY-MM-DD HH:MM:SS", local wall clock
        State state = State::Scheduled;
        int64_t serverId = 0;  // the desktop's id for it while shown
    };

    // Opens (creating when missing) the file in `dir`; null with `*problem` when no usable file
    // can be had there.
    static std::unique_ptr<ReminderSchedule> Open(const std::string& dir, std::string* problem);
    ~ReminderSchedule();
    ReminderSchedule(const ReminderSchedule&) = delete;
    ReminderSchedule& operator=(const ReminderSchedule&) = delete;

    const std::string& Path() const { return path; }

    bool Put(const Entry& entry);
    std::optional<Entry> Find(int id) const;
    bool MarkShown(int id, int64_t serverId);
    bool Remove(int id);
    std::vector<Entry> All() const;
    // A new id for a daily reminder: counts up from 1 and never gives `reserved` (the come-back
    // reminder's fixed id) or an id still in the schedule.
    int NextDailyId(int reserved);

private:
    ReminderSchedule() = default;

    std::string path;
    sqlite3* db = nullptr;  // owned
    mutable std::recursive_mutex mutex;  // one statement at a time on `db`
};

}  // namespace Veldane::Core
