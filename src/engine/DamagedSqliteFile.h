#pragma once
#include <string>

namespace Veldane::Engine {

// Whether a result code says the file is not a database or is damaged (not merely busy or unreadable).
bool IsSqliteCorruption(int rc);

// Moves a damaged database file aside to the first free "<path>.corrupt-N" (a link there counts as
// taken and is never followed), its log with it, so a fresh file can start in its place and nothing
// of the old one is lost. False with `reason` when the file cannot be moved.
bool MoveSqliteFileAside(const std::string& path, std::string* movedTo, std::string* reason);

}  // namespace Veldane::Engine
