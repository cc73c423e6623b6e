#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace Veldane::Game::Common {

// `veldane stats [--data-dir DIR] [--server] [--json]`: the per-level table of clears, fails,
// replays and clear rate, from the player's stats.db or (--server) from the shared server, read
// by a role that may read it. Exit codes: 0
// shown, 1 the statistics could not be read, 2 a bad argument (message on `err`).
int RunStatsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const char* StatsUsage();

}  // namespace Veldane::Game::Common
