/*
 * Drops messages below the minimum level, then hands the rest to the installed sink or, with none
 * installed, prints them to stderr, under the same lock that SetSink takes.
 */
#include "logging/DebugLog.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Veldane::Logging {
namespace {
// Held inside the function so that it exists before the first message, even one logged during
// static initialisation.
DebugLog::Sink& CurrentSink() {
    static DebugLog::Sink sink;
    return sink;
}
// Background workers (the statistics drain) log too; one line at a time reaches the sink.
std::recursive_mutex& WriteLock() {
    // Recursive, so a sink that logs from inside its own call does not deadlock on its thread.
    static std::recursive_mutex lock;
    return lock;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

void DebugLog::Write(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
    std::lock_guard<std::recursive_mutex> hold(WriteLock());
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Info ? "I: " : level == LogLevel::Warning ? "W: " : "E: ";
    // A string_view need not end in a zero, so the precision carries its length.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

DebugLog::Sink DebugLog::SetSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> hold(WriteLock());
    return std::exchange(CurrentSink(), std::move(sink));
}

LogLevel DebugLog::SetMinimumLevel(LogLevel level) { return std::exchange(MinimumLevel(), level); }

bool DebugLog::Enabled(LogLevel level) { return static_cast<int>(level) >= static_cast<int>(MinimumLevel()); }

}  // namespace Veldane::Logging
