#pragma once
#include <string>

namespace Veldane::Testing {

// A session bus of the test's own (a dbus-daemon started for this test program and stopped when
// it ends), so no test ever talks to the desktop of whoever runs it. The process's session bus
// address points at it from the first call on.
class PrivateSessionBus {
public:
    // The bus's address, or empty with `why` when no dbus-daemon can be started here.
    static std::string Address(std::string* why);
};

}  // namespace Veldane::Testing
