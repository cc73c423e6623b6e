#pragma once
#include <cstdint>

namespace Veldane::Logging {

// The game's own log tags; they continue the numbering of the built-in `JTag`s.
struct JTags final {
    static constexpr std::uint8_t SC_INFO = 6;
    static constexpr std::uint8_t IAP = 7;
    static constexpr std::uint8_t ADVERTISE = 8;
    static constexpr std::uint8_t ACHIEVEMENT = 9;
    static constexpr std::uint8_t TILEDROP = 10;
    static constexpr std::uint8_t NOTIFICATION = 11;
    static constexpr std::uint8_t REGENERATE = 12;
    static constexpr std::uint8_t JTagsEnd = 13;  // total number of tags

    JTags() = delete;
};

}  // namespace Veldane::Logging
