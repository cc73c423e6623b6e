#pragma once
#include <string>
#include <vector>

namespace Veldane::App {

// `veldane gallery [--page N] [--screenshot PATH] [--frames N]`: a scrolling window with every
// sprite of the set by name and group, and every sound and music to play by tapping it.
int RunGallery(const std::vector<std::string>& args);

}  // namespace Veldane::App
