#pragma once
// The game's two faces read whole, so every size opens from memory without touching the disk.
// Internal to the SDL backend.
#include <string>
#include <vector>

namespace Veldane::Engine::Sdl {

struct FontFiles {
    static constexpr const char* kRegular = "DejaVuSans.ttf";
    static constexpr const char* kBold = "DejaVuSans-Bold.ttf";

    std::vector<char> regular;
    std::vector<char> bold;

    // Both faces from `dir`; a face that cannot be read is left empty.
    static FontFiles Read(const std::string& dir);
};

}  // namespace Veldane::Engine::Sdl
