#pragma once
#include <cstddef>
#include <string>

namespace Veldane::Engine {

// Reading the game's data files (levels, configuration, tuning, play scripts) from the file
// system. Only a regular file is read, and only up to MAX_BYTES: a device, a pipe or a huge file
// given by mistake or on purpose gets a clear refusal instead of a hang or an endless read.
class DataFile {
public:
    // A level is a few kilobytes; this leaves room for any hand-written file.
    static constexpr std::size_t MAX_BYTES = 2 * 1024 * 1024;

    // The whole file into `out`; false with the reason in `*error` ("cannot open file", "is a
    // folder, not a file", "is a character device, not a file", "is larger than 2 MB ...").
    static bool Read(const std::string& path, std::string& out, std::string* error);
};

}  // namespace Veldane::Engine
