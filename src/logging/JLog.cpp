/*
 * Puts tag switches, printf formatting, an optional time stamp and an optional object name in
 * front of DebugLog. Untagged calls go straight to Emit, or through EmitFormat for the format
 * forms; tagged calls ask TagOn first. Emit composes the line and passes it to DebugLog::Write,
 * which applies its own minimum level. Tags, buffers and clock are static, so logging works
 * without a JLog object; the live instance only decides whether lines are stamped.
 */
#include "logging/JLog.h"

#include <cstdio>
#include <ctime>
#include <utility>

namespace Veldane::Logging {

JLog* JLog::instance = nullptr;
// Indexed by tag number. Empty until InitializeLogTags runs, which makes TagOn refuse every tag.
std::vector<bool> JLog::enableLogTags;
// Holds the whole composed line in Emit, not just the stamp.
std::string JLog::timeStringBuilder;

namespace {
// Used when no clock is installed. localtime_r fills the local struct instead of the C library's
// shared one.
ClockTime SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

JLog::Clock& CurrentClock() {
    static JLog::Clock clock;
    return clock;
}

// Separate from timeStringBuilder because Emit clears that buffer while its message may still be a
// view into this one.
std::string& FormatBuffer() {
    static std::string buffer;
    return buffer;
}
}  // namespace

// Only the first live object claims `instance`. A duplicate returns before touching shared state,
// so its own time stamp setting has no effect.
JLog::JLog(bool recordTimeStamp) : isRecordTimeStamp(recordTimeStamp) {
    if (instance) {
        duplicate = true;
        DebugLog::Warning("JLog: a second instance was created; it is a duplicate and stays inactive");
        return;
    }
    instance = this;
    if (isRecordTimeStamp) timeStringBuilder.reserve(64);
}

JLog::~JLog() {
    // Destroying a duplicate must leave the live facade in place, hence the comparison. Once the
    // live one is gone, the next JLog constructed takes over.
    if (instance == this) instance = nullptr;
}

void JLog::InitializeLogTags(int addTagCount) {
    // A negative count adds nothing. With END at 6, passing 7 gives 13 flags for tags 0 to 12.
    // Calling this again switches every tag off.
    const int count = static_cast<int>(JTag::END) + (addTagCount > 0 ? addTagCount : 0);
    enableLogTags.assign(static_cast<size_t>(count), false);
}

bool JLog::IsEnabledTagAll() {
    // Without this check the loop would find no switched-off tag in an empty list and report true.
    if (enableLogTags.empty()) return false;
    for (bool on : enableLogTags)
        if (!on) return false;
    return true;
}

void JLog::IsEnabledTagAll(bool enabled) {
    // Keeps the current size, so before InitializeLogTags this switches nothing on.
    enableLogTags.assign(enableLogTags.size(), enabled);
}

JLog::Clock JLog::SetClock(Clock clock) {
    return std::exchange(CurrentClock(), std::move(clock));
}

bool JLog::TagOn(unsigned logTag) {
    // The bounds test comes first, so a number past the end counts as off instead of reading
    // outside the vector.
    return logTag < enableLogTags.size() && enableLogTags[logTag];
}

// Every facade message that passes its gate ends here. With a stamp and a context, "Loaded"
// becomes "[09:05:07] Loaded [GameBoard]".
void JLog::Emit(LogLevel level, std::string_view message, const LogContext* context) {
    const bool stamp = instance && instance->isRecordTimeStamp;
    const bool named = context && !context->name.empty();
    // With nothing to add, the message goes on unchanged and uncopied.
    if (!stamp && !named) {
        DebugLog::Write(level, message);
        return;
    }
    std::string& line = timeStringBuilder;
    // Clearing normally keeps the capacity, so later lines reuse the same memory.
    line.clear();
    if (stamp) {
        const ClockTime t = CurrentClock() ? CurrentClock()() : SystemLocalTime();
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "[%02d:%02d:%02d] ", t.hour, t.minute, t.second);
        line += prefix;
    }
    line.append(message.data(), message.size());
    if (named) {
        line += " [";
        line.append(context->name.data(), context->name.size());
        line += ']';
    }
    // The sink receives a view into the shared buffer, valid only until the next composed line; a
    // sink that keeps the text must copy it.
    DebugLog::Write(level, line);
}

// Formats in two passes: the first only measures, the second writes into a buffer of the right
// size, so long messages are not cut.
void JLog::EmitFormat(LogLevel level, const LogContext* context, const char* format, va_list args) {
    if (!format) format = "";
    std::string& text = FormatBuffer();
    va_list copy;
    // vsnprintf uses up the list it is given, so the measuring pass gets a copy and `args` stays
    // fresh for the writing pass.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative result means the format could not be processed. The raw format is then reported
    // as an error, whatever level was asked for.
    if (needed < 0) {
        Emit(LogLevel::Error, std::string("JLog: unusable format \"") + format + "\"", context);
        return;
    }
    // The extra character is room for the terminating zero: "Score 42" needs 8, is written into 9,
    // and is then trimmed back to 8.
    text.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    Emit(level, text, context);
}

// Must expand directly inside the variadic function, whose last named parameter has to be called
// `format`, because va_start refers to it. It is several statements, so it cannot be the body of
// an if without braces; the tagged forms return early instead.
#define VELDANE_JLOG_FORWARD(level, context)  \
    va_list args;                             \
    va_start(args, format);                   \
    EmitFormat(level, context, format, args); \
    va_end(args)

// --- untagged ---
void JLog::Log(std::string_view message) {
    Emit(LogLevel::Info, message, nullptr);
}
void JLog::Log(std::string_view message, LogContext context) {
    // The pointer refers to this call's own parameter, which outlives Emit; nothing keeps it
    // afterwards.
    Emit(LogLevel::Info, message, &context);
}
void JLog::LogWarning(std::string_view message) {
    Emit(LogLevel::Warning, message, nullptr);
}
void JLog::LogWarning(std::string_view message, LogContext context) {
    Emit(LogLevel::Warning, message, &context);
}
void JLog::LogError(std::string_view message) {
    Emit(LogLevel::Error, message, nullptr);
}
void JLog::LogError(std::string_view message, LogContext context) {
    Emit(LogLevel::Error, message, &context);
}
void JLog::LogFormat(const char* format, ...) {
    VELDANE_JLOG_FORWARD(LogLevel::Info, nullptr);
}
void JLog::LogFormat(LogContext context, const char* format, ...) {
    VELDANE_JLOG_FORWARD(LogLevel::Info, &context);
}
void JLog::LogWarningFormat(const char* format, ...) {
    VELDANE_JLOG_FORWARD(LogLevel::Warning, nullptr);
}
void JLog::LogWarningFormat(LogContext context, const char* format, ...) {
    VELDANE_JLOG_FORWARD(LogLevel::Warning, &context);
}
void JLog::LogErrorFormat(const char* format, ...) {
    VELDANE_JLOG_FORWARD(LogLevel::Error, nullptr);
}
void JLog::LogErrorFormat(LogContext context, const char* format, ...) {
    VELDANE_JLOG_FORWARD(LogLevel::Error, &context);
}

// --- tagged by JTag: the same, behind the tag gate ---
void JLog::Log(JTag logTag, std::string_view message) {
    // The cast selects the unsigned overload, which checks the tag, so the plain JTag forms need
    // no check of their own.
    Log(static_cast<unsigned>(logTag), message);
}
void JLog::Log(JTag logTag, std::string_view message, LogContext context) {
    Log(static_cast<unsigned>(logTag), message, context);
}
void JLog::LogWarning(JTag logTag, std::string_view message) {
    LogWarning(static_cast<unsigned>(logTag), message);
}
void JLog::LogWarning(JTag logTag, std::string_view message, LogContext context) {
    LogWarning(static_cast<unsigned>(logTag), message, context);
}
void JLog::LogError(JTag logTag, std::string_view message) {
    LogError(static_cast<unsigned>(logTag), message);
}
void JLog::LogError(JTag logTag, std::string_view message, LogContext context) {
    LogError(static_cast<unsigned>(logTag), message, context);
}
void JLog::LogFormat(JTag logTag, const char* format, ...) {
    // Variable arguments cannot be passed on to another `...` function, so each tagged format form
    // checks the tag itself. Checking first skips the formatting when the tag is off, though the
    // caller has already evaluated the arguments.
    if (!TagOn(static_cast<unsigned>(logTag))) return;
    VELDANE_JLOG_FORWARD(LogLevel::Info, nullptr);
}
void JLog::LogFormat(JTag logTag, LogContext context, const char* format, ...) {
    if (!TagOn(static_cast<unsigned>(logTag))) return;
    VELDANE_JLOG_FORWARD(LogLevel::Info, &context);
}
void JLog::LogWarningFormat(JTag logTag, const char* format, ...) {
    if (!TagOn(static_cast<unsigned>(logTag))) return;
    VELDANE_JLOG_FORWARD(LogLevel::Warning, nullptr);
}
void JLog::LogWarningFormat(JTag logTag, LogContext context, const char* format, ...) {
    if (!TagOn(static_cast<unsigned>(logTag))) return;
    VELDANE_JLOG_FORWARD(LogLevel::Warning, &context);
}
void JLog::LogErrorFormat(JTag logTag, const char* format, ...) {
    if (!TagOn(static_cast<unsigned>(logTag))) return;
    VELDANE_JLOG_FORWARD(LogLevel::Error, nullptr);
}
void JLog::LogErrorFormat(JTag logTag, LogContext context, const char* format, ...) {
    if (!TagOn(static_cast<unsigned>(logTag))) return;
    VELDANE_JLOG_FORWARD(LogLevel::Error, &context);
}

// --- tagged by number ---
void JLog::Log(unsigned logTag, std::string_view message) {
    // Built-in and game tags share one numbering, so both are looked up in the same flags.
    if (TagOn(logTag)) Emit(LogLevel::Info, message, nullptr);
}
void JLog::Log(unsigned logTag, std::string_view message, LogContext context) {
    if (TagOn(logTag)) Emit(LogLevel::Info, message, &context);
}
void JLog::LogWarning(unsigned logTag, std::string_view message) {
    if (TagOn(logTag)) Emit(LogLevel::Warning, message, nullptr);
}
void JLog::LogWarning(unsigned logTag, std::string_view message, LogContext context) {
    if (TagOn(logTag)) Emit(LogLevel::Warning, message, &context);
}
void JLog::LogError(unsigned logTag, std::string_view message) {
    if (TagOn(logTag)) Emit(LogLevel::Error, message, nullptr);
}
void JLog::LogError(unsigned logTag, std::string_view message, LogContext context) {
    if (TagOn(logTag)) Emit(LogLevel::Error, message, &context);
}
void JLog::LogFormat(unsigned logTag, const char* format, ...) {
    if (!TagOn(logTag)) return;
    VELDANE_JLOG_FORWARD(LogLevel::Info, nullptr);
}
void JLog::LogFormat(unsigned logTag, LogContext context, const char* format, ...) {
    if (!TagOn(logTag)) return;
    VELDANE_JLOG_FORWARD(LogLevel::Info, &context);
}
void JLog::LogWarningFormat(unsigned logTag, const char* format, ...) {
    if (!TagOn(logTag)) return;
    VELDANE_JLOG_FORWARD(LogLevel::Warning, nullptr);
}
void JLog::LogWarningFormat(unsigned logTag, LogContext context, const char* format, ...) {
    if (!TagOn(logTag)) return;
    VELDANE_JLOG_FORWARD(LogLevel::Warning, &context);
}
void JLog::LogErrorFormat(unsigned logTag, const char* format, ...) {
    if (!TagOn(logTag)) return;
    VELDANE_JLOG_FORWARD(LogLevel::Error, nullptr);
}
void JLog::LogErrorFormat(unsigned logTag, LogContext context, const char* format, ...) {
    if (!TagOn(logTag)) return;
    VELDANE_JLOG_FORWARD(LogLevel::Error, &context);
}

#undef VELDANE_JLOG_FORWARD

}  // namespace Veldane::Logging
