#pragma once
#include <functional>
#include <string_view>

namespace Veldane::Logging {

enum class LogLevel { Info, Warning, Error };

// The platform's debug log: every message of the game ends here. By default it writes
// "I: ", "W: " or "E: " and the message to stderr; tests install a sink to observe it. Safe to
// call from any thread; the sink is called under a lock, one message at a time.
class DebugLog {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Replaces the sink; returns the previous one so a test can restore it.
    static Sink SetSink(Sink sink);
    // Messages below this level are dropped (the sim keeps stderr for errors only). Returns the
    // previous level so a test can restore it.
    static LogLevel SetMinimumLevel(LogLevel level);
    // Whether a message of this level would be written: frequent notes skip building their text.
    static bool Enabled(LogLevel level);
};

}  // namespace Veldane::Logging
