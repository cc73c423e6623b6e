#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "logging/JLog.h"

namespace Veldane::Engine {
class World;
}

namespace Veldane::Core {

// The persistent scene object that carries the logging facade: the first one keeps its JLog
// alive across scene loads with the game's extra tags, all off, and a later copy removes itself.
// VELDANE_LOG_TAGS switches chosen tags on for a run: names or numbers separated by commas
// ("NOTIFICATION,ADVERTISE", "11"), or "all".
class LogHost : public Engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "LogHost";
    static constexpr const char* TAGS_VARIABLE = "VELDANE_LOG_TAGS";

    explicit LogHost(bool recordTimeStamp = true) : recordTimeStamp(recordTimeStamp) { SetReceivesUpdates(false); }

    void Awake() override;
    Logging::JLog* facade() const { return log.get(); }

    // Makes sure a host exists in `world`, surviving scene loads (every scene's loader asks).
    static void Ensure(Engine::World& world);
    // Switches on the tags named in `list` (see above); false, with the unknown names in
    // `unknown`, when some name is not a tag. Tags named correctly are switched on either way.
    static bool EnableTags(std::string_view list, std::string* unknown);

private:
    bool recordTimeStamp;
    std::unique_ptr<Logging::JLog> log;
};

}  // namespace Veldane::Core
