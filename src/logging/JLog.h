#pragma once
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logging/DebugLog.h"

#if defined(__GNUC__) || defined(__clang__)
#define VELDANE_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define VELDANE_PRINTF(fmtIndex, firstArg)
#endif

namespace Veldane::Logging {

// Built-in tags of the facade; `END` is their count and the first game tag (see JTags.h).
enum class JTag : std::uint8_t {
    PLATFORM_LOGIN = 0,
    CLINET_DATA = 1,
    GAME_MODE = 2,
    INGAME_PLAY = 3,
    UI = 4,
    DEV = 5,
    END = 6
};

// The object a message is about. Its name is appended to the line as " [name]"; an empty
// name appends nothing. Built explicitly (`LogContext{"GameBoard"}`) so that a context can
// never be mistaken for a format string.
struct LogContext {
    std::string_view name;
};

// Wall-clock time of day, as the time stamp shows it.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Logging facade over the debug log: optional "[HH:mm:ss] " time stamp and per-tag switches.
// Log* go to the information level, LogWarning* to warnings, LogError* to errors. The *Format
// forms take printf-style formats (checked by the compiler). Main thread only.
// Tagged calls log only when their tag is switched on; before InitializeLogTags nothing is on.
class JLog {
public:
    // The live facade. The first JLog created becomes `instance`; a later one is a duplicate
    // that its owner removes (IsDuplicate) and that changes nothing.
    static JLog* instance;
    bool isRecordTimeStamp = false;
    static std::vector<bool> enableLogTags;

    explicit JLog(bool recordTimeStamp = false);
    ~JLog();
    JLog(const JLog&) = delete;
    JLog& operator=(const JLog&) = delete;
    bool IsDuplicate() const { return duplicate; }

    // Creates `addTagCount` + END flags, all off.
    static void InitializeLogTags(int addTagCount);
    static bool IsEnabledTagAll();  // false when the tags are not initialised
    static void IsEnabledTagAll(bool enabled);

    // Time source of the stamp; an empty function restores the system local time.
    using Clock = std::function<ClockTime()>;
    static Clock SetClock(Clock clock);

    // --- untagged ---
    static void Log(std::string_view message);
    static void Log(std::string_view message, LogContext context);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, LogContext context);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, LogContext context);
    static void LogFormat(const char* format, ...) VELDANE_PRINTF(1, 2);
    static void LogFormat(LogContext context, const char* format, ...) VELDANE_PRINTF(2, 3);
    static void LogWarningFormat(const char* format, ...) VELDANE_PRINTF(1, 2);
    static void LogWarningFormat(LogContext context, const char* format, ...) VELDANE_PRINTF(2, 3);
    static void LogErrorFormat(const char* format, ...) VELDANE_PRINTF(1, 2);
    static void LogErrorFormat(LogContext context, const char* format, ...) VELDANE_PRINTF(2, 3);

    // --- tagged by JTag ---
    static void Log(JTag logTag, std::string_view message);
    static void Log(JTag logTag, std::string_view message, LogContext context);
    static void LogWarning(JTag logTag, std::string_view message);
    static void LogWarning(JTag logTag, std::string_view message, LogContext context);
    static void LogError(JTag logTag, std::string_view message);
    static void LogError(JTag logTag, std::string_view message, LogContext context);
    static void LogFormat(JTag logTag, const char* format, ...) VELDANE_PRINTF(2, 3);
    static void LogFormat(JTag logTag, LogContext context, const char* format, ...) VELDANE_PRINTF(3, 4);
    static void LogWarningFormat(JTag logTag, const char* format, ...) VELDANE_PRINTF(2, 3);
    static void LogWarningFormat(JTag logTag, LogContext context, const char* format, ...)
        VELDANE_PRINTF(3, 4);
    static void LogErrorFormat(JTag logTag, const char* format, ...) VELDANE_PRINTF(2, 3);
    static void LogErrorFormat(JTag logTag, LogContext context, const char* format, ...) VELDANE_PRINTF(3, 4);

    // --- tagged by number (the game's JTags) ---
    static void Log(unsigned logTag, std::string_view message);
    static void Log(unsigned logTag, std::string_view message, LogContext context);
    static void LogWarning(unsigned logTag, std::string_view message);
    static void LogWarning(unsigned logTag, std::string_view message, LogContext context);
    static void LogError(unsigned logTag, std::string_view message);
    static void LogError(unsigned logTag, std::string_view message, LogContext context);
    static void LogFormat(unsigned logTag, const char* format, ...) VELDANE_PRINTF(2, 3);
    static void LogFormat(unsigned logTag, LogContext context, const char* format, ...) VELDANE_PRINTF(3, 4);
    static void LogWarningFormat(unsigned logTag, const char* format, ...) VELDANE_PRINTF(2, 3);
    static void LogWarningFormat(unsigned logTag, LogContext context, const char* format, ...)
        VELDANE_PRINTF(3, 4);
    static void LogErrorFormat(unsigned logTag, const char* format, ...) VELDANE_PRINTF(2, 3);
    static void LogErrorFormat(unsigned logTag, LogContext context, const char* format, ...)
        VELDANE_PRINTF(3, 4);

private:
    static bool TagOn(unsigned logTag);
    static void Emit(LogLevel level, std::string_view message, const LogContext* context);
    static void EmitFormat(LogLevel level, const LogContext* context, const char* format, va_list args)
        VELDANE_PRINTF(3, 0);

    static std::string timeStringBuilder;  // reused for every stamp; reserved once stamps are on

    bool duplicate = false;
};

}  // namespace Veldane::Logging
