#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Veldane::Engine {

// Files of the game by resource path ("Levels/3", "Data/GamePlayConstants", "Sounds/swap"):
// a path relative to the asset root, without extension. Roots are searched in order: the
// asset root, then every root added with AddSearchRoot. Main thread only.
class Resources {
public:
    // VELDANE_ASSETS if set; else, beside the executable, ../share/veldane/assets (installed),
    // assets or ../assets (the build tree's link to the source assets); else "assets".
    static std::string DiscoverAssetRoot();
    // The root in use: discovered on first use unless set.
    static const std::string& AssetRoot();
    static void SetAssetRoot(const std::string& dir);
    // An extra root searched after the asset root (the build's generated sounds).
    static void AddSearchRoot(const std::string& dir);
    static void ClearSearchRoots();  // drops the extra roots
    static std::vector<std::string> SearchRoots();

    // Refuses absolute paths, "." and "..", backslashes, empty segments and NUL.
    static bool CheckPath(const std::string& resourcePath, std::string* error);

    // Tries the path as it stands, then with ".json", then with ".txt".
    static std::optional<std::string> ReadText(const std::string& resourcePath, std::string* error);
    // Full file path of an existing resource; `extensions` are tried in order ("" is the bare path).
    static std::optional<std::string> ResolvePath(const std::string& resourcePath, std::string* error);
    static std::optional<std::string> ResolvePath(const std::string& resourcePath,
                                                  const std::vector<std::string>& extensions,
                                                  std::string* error);
    static bool Exists(const std::string& resourcePath);
    static bool Exists(const std::string& resourcePath, const std::vector<std::string>& extensions);
};

}  // namespace Veldane::Engine
