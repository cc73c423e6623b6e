#pragma once
#include <cstdint>
#include <string>

namespace Veldane::Core {

// What puts a reminder on the desktop now and takes it away again.
class ReminderDisplay {
public:
    virtual ~ReminderDisplay() = default;
    // Shows `title` (replacing the one the desktop knows as `replaces`, when not 0); the desktop's
    // id for it, or 0 when it could not be shown.
    virtual uint32_t Show(const std::string& title, uint32_t replaces) = 0;
    virtual void Close(uint32_t serverId) = 0;
};

}  // namespace Veldane::Core
