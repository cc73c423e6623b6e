/*
 * Hands both calls straight to Engine::Resources, so paths here follow the same rules as other
 * resources.
 */
#include "core/FileUtils.h"

#include "engine/Resources.h"

namespace Veldane::Core {

std::optional<std::string> FileUtils::ReadText(const std::string& path, std::string* error) {
    return Engine::Resources::ReadText(path, error);
}

bool FileUtils::FileExists(const std::string& path) { return Engine::Resources::Exists(path); }

}  // namespace Veldane::Core
