#include "core/FileUtils.h"

#include <filesystem>
#include <system_error>

namespace Veldane::Core {
namespace {

// Resource paths stay inside the asset root: relative, "/"-separated, no "..".
bool IsSafeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// The file that holds the resource, trying `path` and then `path` + ".json".
std::optional<std::filesystem::path> FindResourceFile(const std::string& path) {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    const std::filesystem::path root(VELDANE_SOURCE_ASSETS);
    for (const std::string& candidate : {path, path + ".json"}) {
        std::error_code ec;
        const std::filesystem::path file = root / candidate;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

}  // namespace

// Reads from the source asset tree with the contract of Engine::Resources::ReadText
// (path, then path + ".json"; absolute paths and ".." refused), so the two are interchangeable.
std::optional<std::string> FileUtils::ReadText(const std::string& path, std::string* error) {
    if (!IsSafeResourcePath(path)) {
        if (error) *error = "refused resource path (absolute or containing \"..\")";
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> file = FindResourceFile(path);
    if (!file) {
        if (error) *error = "no such resource";
        return std::nullopt;
    }
    std::string text;
    if (!Engine::ReadTextFile(file->string(), text, error)) return std::nullopt;
    return text;
}

bool FileUtils::FileExists(const std::string& path) {
    return FindResourceFile(path).has_value();
}

}  // namespace Veldane::Core
