/*
 * Gives the game its device services through two implementations of Device. DesktopDevice uses
 * system calls, a spawned opener and the hooks set by the window, while RecordingDevice notes
 * calls in a list and answers with preset values. Device::Current picks the installed device or
 * falls back to a shared desktop one. Both kinds only raise a flag on Quit; ending the main loop
 * is left to whoever reads it.
 */
#include "engine/Device.h"

#include <algorithm>
#include <openssl/evp.h>
#include <spawn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "logging/DebugLog.h"

namespace Veldane::Engine {
namespace {

using Logging::DebugLog;

DesktopDevice& DefaultDevice() {
    static DesktopDevice device;
    return device;
}

Device*& CurrentDevice() {
    static Device* device = nullptr;
    return device;
}

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// A missing or unreadable file gives an empty string, just like a blank first line, and DeviceId
// takes either as a cue to try its next source.
std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trimmed(line);
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // Each byte becomes two digits, high half first: 0xAF is written as "af".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace

Device& Device::Current() {
    Device* d = CurrentDevice();
    return d ? *d : DefaultDevice();
}

Device* Device::SetCurrent(Device* device) {
    // Taken before the switch. When nothing was installed this is the default device, not null, so
    // a caller can pass the result back to restore the earlier state.
    Device* previous = &Current();
    CurrentDevice() = device;
    return previous;
}

// --- DesktopDevice ---

DesktopDevice::DesktopDevice(std::string machineIdPath_) : machineIdPath(std::move(machineIdPath_)) {}

void DesktopDevice::Vibrate(int milliseconds) {
    if (!DebugLog::Enabled(Logging::LogLevel::Info)) return;  // every hit vibrates: no text for nobody
    DebugLog::Info("device: vibrate " + std::to_string(milliseconds) + " ms");
    if (rumble && milliseconds > 0) rumble(milliseconds, 0.6f);
}

void DesktopDevice::VibratePattern(const std::vector<long>& pattern, int repeat) {
    if (!DebugLog::Enabled(Logging::LogLevel::Info)) return;
    std::ostringstream line;
    line << "device: vibrate pattern [";
    for (size_t i = 0; i < pattern.size(); ++i) line << (i ? ", " : "") << pattern[i];
    line << "] repeat " << repeat;
    DebugLog::Info(line.str());
    // A pad rumbles one stretch at a time: the pattern's buzzing parts as one, a little stronger,
    // and never looped (a repeating buzz would outlive the moment it marks).
    long on = 0;
    // Odd positions are the buzzing times. {0, 50, 100, 50} adds up to 100 ms; negative entries
    // count as zero, and the total is capped at 2000 ms below.
    for (size_t i = 1; i < pattern.size(); i += 2) on += std::max(0L, pattern[i]);
    if (rumble && on > 0) rumble(static_cast<int>(std::min(on, 2000L)), 0.8f);
}

bool DesktopDevice::Share(const std::string& text) {
    DebugLog::Info("device: share \"" + text + "\"");
    // An unset clipboard hook yields false, the same answer as a clipboard that refuses the text.
    return clipboard && clipboard(text);
}

// Accepts only a lower-case https prefix with something after it, at most 2000 characters in all.
// Everything else must be an ASCII letter, digit or listed mark, so other text has to be
// percent-encoded first. The fixed prefix also means the opener cannot mistake the link for an
// option.
bool DesktopDevice::IsOpenableUrl(const std::string& url) {
    static constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.size() > 2000 || url.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    for (char c : url) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may hold.
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) ||
                           std::string_view("-._~/:?#=&%+@,").find(c) != std::string_view::npos;
        if (!plain) return false;
    }
    return true;
}

bool DesktopDevice::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        DebugLog::Warning("device: refused to open a link that is not a plain https address");
        return false;
    }
    DebugLog::Info("device: open url " + url);
#ifdef __EMSCRIPTEN__
    // In the page a link opens in a new tab of the player's browser (none under node).
    // With "noopener" the browser answers nothing, so a tab it was asked for counts as opened.
    return EM_ASM_INT({
        if (typeof window === 'undefined') return 0;
        window.open(UTF8ToString($0), '_blank', 'noopener');
        return 1;
    }, url.c_str()) != 0;
#else
    // Openers that have finished are reaped here (only ours), so none lingers as a zombie.
    static std::vector<pid_t> running;
    // With WNOHANG, waitpid returns 0 while the child still runs. Its pid means it has now been
    // reaped and -1 that there is nothing to wait for; both drop the entry.
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
                  running.end());
    // The argument list must end in a null pointer. The strings belong to opener and url, which
    // outlive the spawn call.
    std::vector<char*> argv = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number directly instead of -1 with errno, so any nonzero
    // result is a failure.
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        DebugLog::Warning("device: no '" + opener + "' to open links with");
        return false;
    }
    running.push_back(pid);
    // True means the opener was started; its exit status is not looked at.
    return true;
#endif
}

LocalDateTime DesktopDevice::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return LocalDateTime::From(t);
}

std::string DesktopDevice::DeviceId() {
    // Later calls reuse the first result, so the sources are read and any warning logged just
    // once.
    if (!deviceId.empty()) return deviceId;
    std::string source = ReadFirstLine(machineIdPath);
    if (source.empty()) source = ReadFirstLine("/var/lib/dbus/machine-id");
    if (source.empty()) {
        // The array starts zeroed and its last byte is withheld from gethostname, so even a
        // cut-off name stays terminated.
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) source = std::string("host:") + host;
        DebugLog::Warning("device: no machine id found; the device id is derived from the host name");
    }
    // Salted, so the id cannot be matched against the machine id seen by other programs.
    deviceId = Sha256Hex("veldane device id v1|" + source).substr(0, 32);
    return deviceId;
}

void DesktopDevice::Quit() {
    DebugLog::Info("device: quit requested");
    quitRequested = true;
}

// --- RecordingDevice ---

void RecordingDevice::Vibrate(int milliseconds) {
    calls.push_back({Kind::Vibrate, milliseconds, {}, 0, {}});
}

void RecordingDevice::VibratePattern(const std::vector<long>& pattern, int repeat) {
    calls.push_back({Kind::VibratePattern, 0, pattern, repeat, {}});
}

bool RecordingDevice::Share(const std::string& text) {
    // The call is recorded before the preset answer is returned, so a refused share still shows up
    // in the list.
    calls.push_back({Kind::Share, 0, {}, 0, text});
    return takes;
}

bool RecordingDevice::OpenUrl(const std::string& url) {
    calls.push_back({Kind::OpenUrl, 0, {}, 0, url});
    return takes;
}

LocalDateTime RecordingDevice::LocalTime() {
    // Queries are logged like actions, so reading the time or the id also adds to Calls() and to
    // Count for its kind.
    calls.push_back({Kind::LocalTime, 0, {}, 0, {}});
    return localTime;
}

std::string RecordingDevice::DeviceId() {
    calls.push_back({Kind::DeviceId, 0, {}, 0, {}});
    return deviceId;
}

void RecordingDevice::Quit() {
    calls.push_back({Kind::Quit, 0, {}, 0, {}});
    // Clear empties only the call list; this flag stays set until ClearQuit.
    quitRequested = true;
}

int RecordingDevice::Count(Kind kind) const {
    int n = 0;
    for (const Call& c : calls) n += c.kind == kind ? 1 : 0;
    return n;
}

}  // namespace Veldane::Engine
