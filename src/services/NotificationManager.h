#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/Device.h"
#include "engine/Random.h"
#include "services/Notifier.h"

namespace Veldane::Core {

// The game's local reminders: a daily-gift reminder a day after each gift, and a come-back
// reminder four hours after the game closes (only when it closes between 6:00 and 18:59), on one
// channel, through whichever notifier is installed. One for the whole run, like the persistent
// manager it is called from. Main thread.
class NotificationManager {
public:
    static constexpr const char* channelId = "channel_id";
    static constexpr int reconnectionId = 1234;
    static constexpr const char* DAILY_TEXT = "We have prepare a gift for you!";
    static constexpr std::array<const char*, 4> RECONNECTION = {
        "Captain, it is time to collect treasures! ", "Parrots are waiting for you dearly! ",
        "Captain! It is time to explore!", "Captain we are ready to sail!"};
    static constexpr const char* SMALL_ICON = "icon_0";
    static constexpr int kComebackHours = 4;

    static NotificationManager& instance();

    bool isCreatedChannel = false;

    // When first run: the channel, then the reminder that opened the game. Later calls do nothing.
    void Start();
    void CreateChannel();
    // Opened from a reminder: that one is cancelled and every reminder shown is cleared.
    void CheckLastNotification();
    // Called by the level map when it hands out the daily gift.
    void SendDailyNotification();
    // Called when the persistent manager goes, at the end of the run.
    void SendReconnectionNotification();
    std::string GetRandomReconnectionText();
    NotificationRecord CreateNotification(const std::string& text, const Engine::LocalDateTime& fireTime) const;

    // For tests: the come-back title is drawn from this source.
    void SeedRandom(uint64_t seed) { random = Engine::Random(seed); }
    // A new run (tests): the channel and the opening check happen again.
    void Reset() {
        started = false;
        isCreatedChannel = false;
    }

    // `time` moved by `seconds` on the wall clock, with its date fields worked out again.
    static Engine::LocalDateTime AddSeconds(const Engine::LocalDateTime& time, int64_t seconds);

private:
    NotificationManager();
    bool started = false;
    Engine::Random random;
};

}  // namespace Veldane::Core
