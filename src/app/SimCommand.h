#pragma once
#include <string>
#include <vector>

namespace Veldane::App {

// `veldane sim ...`: `args` are the arguments after "sim". Returns the exit code (see
// `veldane sim --help`).
int RunSim(const std::vector<std::string>& args);

}  // namespace Veldane::App
