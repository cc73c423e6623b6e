/*
 * Loads the regular and bold faces as raw bytes from one directory, each independently of the
 * other.
 */
#include "engine/sdl/FontFiles.h"

#include <fstream>
#include <iterator>

namespace Veldane::Engine::Sdl {

namespace {
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unopenable file gives the same empty vector as an empty one.
    if (!in) return {};
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

FontFiles FontFiles::Read(const std::string& dir) {
    return {ReadFile(dir + "/" + kRegular), ReadFile(dir + "/" + kBold)};
}

}  // namespace Veldane::Engine::Sdl
