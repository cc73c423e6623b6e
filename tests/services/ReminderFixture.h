#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/Device.h"
#include "services/NotificationManager.h"
#include "services/Notifier.h"

namespace Veldane::Testing {

// The reminders the game leaves when it closes: a recording device gives the local time and
// `notifier` takes what the notification manager asks.
class ReminderTest : public ::testing::Test {
protected:
    void Use(Core::Notifier* notifier, uint64_t seed) {
        previousDevice = Engine::Device::SetCurrent(&device);
        previousNotifier = Core::Notifier::SetCurrent(notifier);
        Core::NotificationManager::instance().Reset();
        Core::NotificationManager::instance().SeedRandom(seed);
    }
    void TearDown() override {
        Core::Notifier::SetCurrent(previousNotifier);
        Engine::Device::SetCurrent(previousDevice);
        Core::NotificationManager::instance().Reset();
    }
    // The game closes at this local time.
    void CloseAt(const Engine::LocalDateTime& t) {
        device.SetLocalTime(t);
        Core::NotificationManager::instance().SendReconnectionNotification();
    }

    Engine::RecordingDevice device;

private:
    Engine::Device* previousDevice = nullptr;
    Core::Notifier* previousNotifier = nullptr;
};

}  // namespace Veldane::Testing
