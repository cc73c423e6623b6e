#pragma once
#include <atomic>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace Veldane::Engine {

// Local calendar date and time of the device.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int dayOfYear = 1;  // 1..366
    bool operator==(const LocalDateTime&) const = default;

    // The calendar fields of a broken-down time, as localtime_r or gmtime_r fill it.
    static LocalDateTime From(const std::tm& t) {
        return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_yday + 1};
    }
};

// What the game asks of the phone it runs on: vibrator, share sheet, browser, clock,
// identity and quitting. Game code reaches it through Device::Current() so tests can watch.
class Device {
public:
    virtual ~Device() = default;

    virtual void Vibrate(int milliseconds) = 0;
    // Whether a vibration would be felt (a phone's motor, a gamepad's rumble); the settings hide
    // the vibration switch when nothing can.
    virtual bool HasVibrator() const = 0;
    // Alternating off/on durations in milliseconds, starting with an off time; `repeat` is
    // the index to loop from, or -1 to play once.
    virtual void VibratePattern(const std::vector<long>& pattern, int repeat) = 0;
    // Hands `text` on for sharing; false when nothing could take it (the game then says so).
    virtual bool Share(const std::string& text) = 0;
    // Opens the page in the browser; false when the link is refused or nothing can open it.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual LocalDateTime LocalTime() = 0;
    // Stable for this machine, never the raw machine identity.
    virtual std::string DeviceId() = 0;
    // Asks the main loop to end; it reads QuitRequested.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;

    // The device in use: the desktop one unless a test installed another.
    static Device& Current();
    // Installs `device` (not owned; must outlive its use), or the desktop one again for
    // nullptr. Returns the previous device.
    static Device* SetCurrent(Device* device);
};

// This machine: vibration is a gamepad's rumble; a share goes to the window's clipboard; a link
// opens with the desktop's opener (`xdg-open`, run directly, no shell), and only a plain https
// link the game itself names (IsOpenableUrl); time is the system's local time; the id is a salted
// SHA-256 of the machine id. Every action is also written to the debug log.
class DesktopDevice final : public Device {
public:
    explicit DesktopDevice(std::string machineIdPath = "/etc/machine-id");

    void Vibrate(int milliseconds) override;
    void VibratePattern(const std::vector<long>& pattern, int repeat) override;
    bool HasVibrator() const override { return rumbleAvailable && rumbleAvailable(); }
    bool Share(const std::string& text) override;
    bool OpenUrl(const std::string& url) override;
    LocalDateTime LocalTime() override;
    std::string DeviceId() override;
    void Quit() override;
    bool QuitRequested() const override { return quitRequested.load(); }

    // An https link of plain characters: no spaces, quotes, shell or option characters.
    static bool IsOpenableUrl(const std::string& url);

    // The program that opens links, looked up on PATH.
    std::string opener = "xdg-open";
    // The window's clipboard; empty when there is no window.
    std::function<bool(const std::string& text)> clipboard;

    // The window's gamepads: whether one that rumbles is connected, and a rumble of that many
    // milliseconds at that strength (0..1). Empty when there is no window.
    std::function<bool()> rumbleAvailable;
    std::function<void(int milliseconds, float strength)> rumble;

private:
    std::string machineIdPath;
    std::string deviceId;                    // computed on first use
    std::atomic<bool> quitRequested{false};  // atomic so a signal handler may request it too
};

// Records every call, in order, for tests; local time and id are whatever the test sets.
class RecordingDevice final : public Device {
public:
    enum class Kind { Vibrate, VibratePattern, Share, OpenUrl, LocalTime, DeviceId, Quit };
    struct Call {
        Kind kind;
        int milliseconds = 0;       // Vibrate
        std::vector<long> pattern;  // VibratePattern
        int repeat = 0;             // VibratePattern
        std::string text;           // Share, OpenUrl
    };

    void Vibrate(int milliseconds) override;
    void VibratePattern(const std::vector<long>& pattern, int repeat) override;
    bool HasVibrator() const override { return vibrator; }
    bool Share(const std::string& text) override;
    bool OpenUrl(const std::string& url) override;
    LocalDateTime LocalTime() override;
    std::string DeviceId() override;
    void Quit() override;
    bool QuitRequested() const override { return quitRequested; }
    void SetHasVibrator(bool has) { vibrator = has; }
    // Whether shares and links are taken (a machine without a clipboard or a browser when false).
    void SetSharesAndLinksWork(bool works) { takes = works; }

    void SetLocalTime(const LocalDateTime& time) { localTime = time; }
    void SetDeviceId(const std::string& id) { deviceId = id; }
    void ClearQuit() { quitRequested = false; }

    const std::vector<Call>& Calls() const { return calls; }
    int Count(Kind kind) const;
    void Clear() { calls.clear(); }

private:
    std::vector<Call> calls;
    LocalDateTime localTime;
    std::string deviceId = "recording-device";
    bool quitRequested = false;
    bool vibrator = true;
    bool takes = true;
};

}  // namespace Veldane::Engine
