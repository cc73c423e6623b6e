#pragma once
#include <string>

namespace Veldane::App {

// The reminders' small icon, "icon_0" of the game's art, as a PNG a notification service can
// show: drawn into the user's cache folder when missing or older than the art. Empty when it
// cannot be had (the reminder then goes out without an icon).
std::string ReminderIconPath();

}  // namespace Veldane::App
