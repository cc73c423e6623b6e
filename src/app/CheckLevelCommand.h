#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace Veldane::App {

// `veldane check-level FILE...`: checks each level file and prints "FILE: entry.field: problem" for every
// problem, or "FILE: ok". Answers 1 when any file has a problem, 2 when no file is given, else 0.
int RunCheckLevel(const std::vector<std::string>& files);
int RunCheckLevel(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace Veldane::App
