#pragma once
// Running `veldane sim` in-process and reading what it wrote.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Veldane::Testing {

struct SimResult {
    int code;
    std::string out;
    std::string err;
};

// `veldane sim` with `args`, its exit code and both streams kept.
SimResult Sim(const std::vector<std::string>& args);

// A dump's or trace's JSON lines, blank lines skipped.
std::vector<nlohmann::json> JsonLines(const std::string& text);

// A file's bytes, or nothing when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace Veldane::Testing
