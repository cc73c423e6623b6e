#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string_view>

namespace Veldane::Engine {

class JsonReadContext;

// One class that a list of `Base` may hold, as data files name it in "$type".
template <typename Base>
struct JsonClass {
    std::string_view name;  // full class name, namespace included
    std::unique_ptr<Base> (*read)(JsonReadContext& context, const nlohmann::json& value);
};

// A class family takes part in "$type" reading by declaring, in its own namespace,
//   std::span<const Engine::JsonClass<Base>> JsonClasses(const Base*);
// (found by argument-dependent lookup). Its entries are usually ReadJsonClass<Derived, Base>.
template <typename Base>
concept JsonPolymorphic = requires(const Base* tag) {
    { JsonClasses(tag) } -> std::convertible_to<std::span<const JsonClass<Base>>>;
};

}  // namespace Veldane::Engine
