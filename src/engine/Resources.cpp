/*
 * Turns short resource paths into files on disk and reads them. CheckPath vets the path,
 * ResolvePath then tries each search root with each extension and takes the first regular file,
 * and ReadText and Exists build on that. The roots live in one process-wide state without a lock,
 * and AssetRoot fills in the main one on first use. A failed lookup comes back as an empty
 * optional or false, with a message if the caller gave a place for it.
 */
#include "engine/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/DataFile.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine {
namespace fs = std::filesystem;

namespace {

struct RootState {
    // Tells a root not looked for yet from one found or set, so AssetRoot runs the discovery at
    // most once.
    bool discovered = false;
    std::string assetRoot;
    std::vector<std::string> extraRoots;
};

RootState& State() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static RootState state;
    return state;
}

const std::vector<std::string>& TextExtensions() {
    static const std::vector<std::string> extensions = {"", ".json", ".txt"};
    return extensions;
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::string Resources::DiscoverAssetRoot() {
    // An empty variable counts as unset. A set one wins even when it is not a directory: there is
    // a warning, but no fallback to the folders below.
    if (const char* env = std::getenv("VELDANE_ASSETS"); env && *env) {
        std::error_code ec;
        if (!fs::is_directory(env, ec))
            Logging::DebugLog::Warning(std::string("resources: VELDANE_ASSETS '") + env +
                                       "' is not a directory");
        return env;
    }
    // Found from where the program lies, never from where it was built, so an installed or
    // unpacked copy runs from any folder and carries no path of the build machine.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the current folder stands in for the program's own.
    const fs::path dir = ec ? fs::current_path(ec) : exe.parent_path();
    const fs::path candidates[] = {
        dir / ".." / "share" / "veldane" / "assets",  // installed: bin/ beside share/
        dir / "assets",                               // the build tree's link to the source assets
        dir / ".." / "assets",                        // test and benchmark programs one folder down
    };
    // The order decides when several exist. With an error code, a candidate that is missing or
    // cannot be examined is passed over instead of throwing.
    for (const fs::path& candidate : candidates)
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    return "assets";
}

const std::string& Resources::AssetRoot() {
    RootState& s = State();
    if (!s.discovered) {
        s.assetRoot = DiscoverAssetRoot();
        s.discovered = true;
    }
    return s.assetRoot;
}

void Resources::SetAssetRoot(const std::string& dir) {
    State().assetRoot = dir;
    // Without this the next AssetRoot call would run the discovery and overwrite the root just
    // set.
    State().discovered = true;
}

void Resources::AddSearchRoot(const std::string& dir) {
    // Roots are compared as plain text, so 'sounds' and 'sounds/' count as two.
    for (const std::string& r : State().extraRoots)
        if (r == dir) return;
    State().extraRoots.push_back(dir);
}

void Resources::ClearSearchRoots() {
    State().extraRoots.clear();
}

std::vector<std::string> Resources::SearchRoots() {
    std::vector<std::string> roots{AssetRoot()};
    roots.insert(roots.end(), State().extraRoots.begin(), State().extraRoots.end());
    return roots;
}

bool Resources::CheckPath(const std::string& resourcePath, std::string* error) {
    const auto refuse = [&](const char* why) {
        std::string shown;
        // A NUL is spelled out, since a raw one would cut the message short wherever it is printed
        // as a C string.
        for (char c : resourcePath) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        SetError(error, "resource path '" + shown + "' refused: " + why);
        return false;
    };
    if (resourcePath.empty()) return refuse("it is empty");
    if (resourcePath.find('\0') != std::string::npos) return refuse("it contains a NUL character");
    if (resourcePath.find('\\') != std::string::npos) return refuse("it contains a backslash; use '/'");
    if (resourcePath.front() == '/') return refuse("it is absolute");
    size_t start = 0;
    while (true) {
        const size_t slash = resourcePath.find('/', start);
        const std::string segment =
            resourcePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Catches doubled and trailing slashes: 'Levels/' splits into 'Levels' and an empty second
        // segment.
        if (segment.empty()) return refuse("it has an empty segment");
        if (segment == "..") return refuse("it leaves the asset folder with '..'");
        if (segment == ".") return refuse("it has a '.' segment");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> Resources::ResolvePath(const std::string& resourcePath, std::string* error) {
    return ResolvePath(resourcePath, TextExtensions(), error);
}

std::optional<std::string> Resources::ResolvePath(const std::string& resourcePath,
                                                  const std::vector<std::string>& extensions,
                                                  std::string* error) {
    if (!CheckPath(resourcePath, error)) return std::nullopt;
    const std::vector<std::string> roots = SearchRoots();
    // Roots are the outer loop, so a '.txt' in the asset root wins over a '.json' in an extra
    // root.
    for (const std::string& root : roots) {
        for (const std::string& ext : extensions) {
            // The extension is appended as text, not replaced, so 'map.v2' becomes 'map.v2.json'.
            const fs::path candidate = fs::path(root) / (resourcePath + ext);
            if (IsRegularFile(candidate)) return candidate.string();
        }
    }
    std::ostringstream msg;
    msg << "resource '" << resourcePath << "' not found (tried";
    for (const std::string& ext : extensions) msg << " '" << (ext.empty() ? "(no extension)" : ext) << "'";
    msg << " under";
    for (const std::string& root : roots) msg << " '" << root << "'";
    msg << ")";
    SetError(error, msg.str());
    return std::nullopt;
}

std::optional<std::string> Resources::ReadText(const std::string& resourcePath, std::string* error) {
    const std::optional<std::string> path = ResolvePath(resourcePath, error);
    if (!path) return std::nullopt;
    std::string content;
    std::string why;
    // A file that was found can still fail to read, so this message names both the resource and
    // the file.
    if (!DataFile::Read(*path, content, &why)) {
        SetError(error, "resource '" + resourcePath + "': '" + *path + "' " + why);
        return std::nullopt;
    }
    return content;
}

bool Resources::Exists(const std::string& resourcePath) {
    return ResolvePath(resourcePath, nullptr).has_value();
}

bool Resources::Exists(const std::string& resourcePath, const std::vector<std::string>& extensions) {
    return ResolvePath(resourcePath, extensions, nullptr).has_value();
}

}  // namespace Veldane::Engine
