#pragma once
#include <optional>
#include <string>

#include "engine/JsonReader.h"

namespace Veldane::Core {

// Reading the game's JSON resources (levels, configuration, tuning) by resource path, e.g. "Levels/3".
class FileUtils {
public:
    // Loads the text resource at `path` (or `path` + ".json") and builds a T from it. Messages name
    // the resource path; a missing or malformed resource gives an error, never an exception.
    template <typename T>
    static Engine::JsonResult<T> LoadJsonFile(const std::string& path) {
        std::string error;
        const std::optional<std::string> text = ReadText(path, &error);
        if (!text) {
            Engine::JsonReadContext context(path);
            context.Error(error);
            return Engine::MakeJsonResult<T>(context, std::nullopt);
        }
        return Engine::ReadJsonText<T>(*text, path);
    }

    // True when a resource exists at `path` (or `path` + ".json").
    static bool FileExists(const std::string& path);

    // The resource's text; nothing (and `*error` set) for a missing resource or a refused path
    // (absolute, or containing "..").
    static std::optional<std::string> ReadText(const std::string& path, std::string* error);
};

}  // namespace Veldane::Core
