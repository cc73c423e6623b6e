#pragma once
#include <memory>

#include "engine/Component.h"
#include "logging/JLog.h"

namespace Veldane::Core {

// The persistent scene object that carries the logging facade: the first one keeps its JLog
// alive across scene loads with the game's extra tags; a later copy removes itself.
class LogHost : public Engine::Component {
public:
    explicit LogHost(bool recordTimeStamp = false) : recordTimeStamp(recordTimeStamp) { SetReceivesUpdates(false); }

    void Awake() override;
    Logging::JLog* facade() const { return log.get(); }

private:
    bool recordTimeStamp;
    std::unique_ptr<Logging::JLog> log;
};

}  // namespace Veldane::Core
