#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"

namespace Veldane::Presentation {

// The game's own easing shapes, kept as data ("Data/TweenCurves"): a name and its keys, each
// [time, value, slope in, slope out]. A button's press and release, the idle pulse of the main
// call to action and the title's twinkle follow them.
class TweenCurves {
public:
    static constexpr const char* RESOURCE_PATH = "Data/TweenCurves";

    using Table = std::map<std::string, std::shared_ptr<const Engine::AnimationCurve>>;
    // Reads a table; an entry that cannot be read is left out with a message in `problems`.
    static Table Parse(const std::string& text, std::vector<std::string>& problems);
    // The shipped curve of that name, or null (the tween then keeps its named ease).
    static std::shared_ptr<const Engine::AnimationCurve> Get(const std::string& name);
};

}  // namespace Veldane::Presentation
