/*
 * Reads single memory figures of the running process from the kernel's status text.
 */
#include "engine/ProcessStats.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace Veldane::Engine {
namespace {

long StatusField(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    // The colon must follow the name directly, so a longer field with the same beginning does not
    // match.
    while (std::getline(in, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return 0;
}

}  // namespace

long ResidentKilobytes() {
    return StatusField("VmRSS");
}
long PeakResidentKilobytes() {
    return StatusField("VmHWM");
}

}  // namespace Veldane::Engine
