#pragma once
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Veldane::Engine {

// One member of an enumeration as data files and dumps spell it.
template <typename E>
struct EnumName {
    E value;
    std::string_view name;
};

// An enumeration takes part in reading and dumping by declaring, in its own namespace,
//   constexpr std::span<const Engine::EnumName<E>> EnumNames(E);
//   constexpr std::string_view EnumTypeName(E);
// Both are found by argument-dependent lookup, so no registration step can be forgotten.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
    { EnumTypeName(e) } -> std::convertible_to<std::string_view>;
};

// The member name of `value`, or an empty view when no member has that value.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
    for (const auto& entry : EnumNames(E{})) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

// Looks a member up by its exact name.
template <NamedEnum E>
constexpr bool EnumFromName(std::string_view name, E& out) {
    for (const auto& entry : EnumNames(E{})) {
        if (entry.name == name) {
            out = entry.value;
            return true;
        }
    }
    return false;
}

template <NamedEnum E>
constexpr bool IsEnumMember(E value) {
    return !EnumToName(value).empty();
}

// The member name, or the decimal value for a value no member has (so a dump never loses it).
template <NamedEnum E>
std::string EnumToString(E value) {
    const std::string_view name = EnumToName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

}  // namespace Veldane::Engine
