#include "core/LogHost.h"

#include "engine/World.h"
#include "logging/JTags.h"

namespace Veldane::Core {

void LogHost::Awake() {
    if (Logging::JLog::instance) {
        world().Destroy(gameObject());
        return;
    }
    log = std::make_unique<Logging::JLog>(recordTimeStamp);
    Logging::JLog::InitializeLogTags(Logging::JTags::JTagsEnd - static_cast<int>(Logging::JTag::END));
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace Veldane::Core
