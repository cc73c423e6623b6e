#include "logging/DebugLog.h"

#include <cstdio>
#include <utility>

namespace Veldane::Logging {
namespace {
DebugLog::Sink& CurrentSink() {
    static DebugLog::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

void DebugLog::Write(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Info ? "I: " : level == LogLevel::Warning ? "W: " : "E: ";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

DebugLog::Sink DebugLog::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void DebugLog::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

}  // namespace Veldane::Logging
