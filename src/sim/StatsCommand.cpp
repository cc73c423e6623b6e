/*
 * Prints how often each level was won, lost and restarted. The arguments are parsed first; then
 * the rows come either from the local statistics file or from the shared server, and both sources
 * hand the same row type to one table writer and one JSON writer. Results go to `out` and failures
 * to `err`, so JSON output stays free of messages. The returned number is the exit code.
 */
#include "sim/StatsCommand.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "engine/SettingsStore.h"
#include "services/LevelStatsStore.h"
#include "services/StatsServer.h"

namespace Veldane::Game::Common {

namespace {

struct StatsArguments {
    // Empty means that the default data folder is used.
    std::string dataDir;
    bool json = false;
    bool server = false;
    bool help = false;
};

// Clears out of the tries that ended (a replay is a restart, not an ending); negative for none.
double ClearRate(const Core::LevelStatRow& row) {
    const uint64_t ended = row.clears + row.fails;
    // 3 clears and 1 fail give 0.75. A level that was only restarted has nothing to divide by, so
    // it gets -1, which no real rate can be.
    return ended == 0 ? -1.0 : static_cast<double>(row.clears) / static_cast<double>(ended);
}

void WriteTable(const std::vector<Core::LevelStatRow>& rows, std::ostream& out) {
    // The column widths are minimums, and larger numbers push a row wider. Even three counters of
    // 20 digits stay below this size.
    char line[128];
    std::snprintf(line, sizeof line, "%6s %10s %10s %10s %11s\n", "level", "clears", "fails", "replays",
                  "clear rate");
    out << line;
    for (const Core::LevelStatRow& row : rows) {
        const double rate = ClearRate(row);
        char rateText[16];
        // The rate is made into text first so that "-" and "75.0%" can share one right-aligned
        // column.
        if (rate < 0)
            std::snprintf(rateText, sizeof rateText, "-");
        else
            std::snprintf(rateText, sizeof rateText, "%.1f%%", rate * 100.0);
        // The casts make the counters match %llu on platforms where the 64-bit type is a plain
        // unsigned long.
        std::snprintf(line, sizeof line, "%6d %10llu %10llu %10llu %11s\n", row.level,
                      static_cast<unsigned long long>(row.clears), static_cast<unsigned long long>(row.fails),
                      static_cast<unsigned long long>(row.replays), rateText);
        out << line;
    }
    if (rows.empty()) out << "(no level has been counted yet)\n";
}

// `extra` is pasted in unchanged after the levels array, so it must be empty or start with a
// comma. `source` is not escaped either.
void WriteJson(const char* source, const std::vector<Core::LevelStatRow>& rows, const std::string& extra,
               std::ostream& out) {
    out << "{\"source\":\"" << source << "\",\"levels\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Core::LevelStatRow& row = rows[i];
        const double rate = ClearRate(row);
        char rateText[32];
        // JSON gets null where the table shows a dash, and a fraction such as 0.7500 where the
        // table shows a percentage.
        if (rate < 0)
            std::snprintf(rateText, sizeof rateText, "null");
        else
            std::snprintf(rateText, sizeof rateText, "%.4f", rate);
        out << (i ? "," : "") << "{\"level\":" << row.level << ",\"clears\":" << row.clears
            << ",\"fails\":" << row.fails << ",\"replays\":" << row.replays << ",\"clearRate\":" << rateText
            << "}";
    }
    out << "]" << extra << "}\n";
}

// Stops at the first bad argument. When --data-dir is given twice, the later folder wins.
bool Parse(const std::vector<std::string>& args, StatsArguments& parsed, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--data-dir") {
            // A value that starts with "--" counts as missing, so `--data-dir --json` is an error
            // and not a folder called --json.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = "--data-dir needs a folder";
                return false;
            }
            parsed.dataDir = args[++i];
        } else if (a == "--server") {
            parsed.server = true;
        } else if (a == "--json") {
            parsed.json = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so an unknown argument later in the line still ends in
            // an error instead of the help text.
            parsed.help = true;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}

int ShowServer(const StatsArguments& parsed, std::ostream& out, std::ostream& err) {
    const std::string conninfo = Core::ConfiguredStatsReader();
    if (conninfo.empty()) {
        err << "veldane stats: no statistics server is configured (VELDANE_STATS_READ_URL, VELDANE_STATS_URL "
               "or \"stats_url\" in the services settings)\n";
        return 1;
    }
    std::string error;
    std::unique_ptr<Core::StatsServer> server = Core::StatsServer::Connect(conninfo, &error);
    std::vector<Core::LevelStatRow> rows;
    // The order matters: without a connection, ReadCounters is not called. Either failure leaves
    // its reason in the same `error`.
    if (!server || !server->ReadCounters(&rows, &error)) {
        err << "veldane stats: " << error << "\n";
        return 1;
    }
    if (parsed.json) {
        WriteJson("server", rows, "", out);
        return 0;
    }
    out << "level statistics of every player on " << Core::StatsServer::Describe(conninfo) << "\n";
    WriteTable(rows, out);
    return 0;
}

}  // namespace

const char* StatsUsage() {
    return "usage: veldane stats [--data-dir DIR] [--server] [--json]\n"
           "  The level statistics: for every level counted, how often it was won (clears), ended with\n"
           "  no moves left (fails) and restarted from the pause menu (replays), and the clear rate\n"
           "  (clears out of clears and fails).\n"
           "  --data-dir DIR  read DIR/stats.db (default $XDG_DATA_HOME/veldane)\n"
           "  --server        read the totals of every player from the shared statistics server, as\n"
           "                  VELDANE_STATS_READ_URL (a role that may read them, such as\n"
           "                  veldane_stats_reader), else VELDANE_STATS_URL or \"stats_url\" of the\n"
           "                  services settings, names it\n"
           "  --json          one JSON object: {\"source\", \"levels\": [{\"level\", \"clears\", \"fails\",\n"
           "                  \"replays\", \"clearRate\"}], ...}\n";
}

int RunStatsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    StatsArguments parsed;
    std::string error;
    if (!Parse(args, parsed, error)) {
        err << "veldane stats: " << error << "\n" << StatsUsage();
        return 2;
    }
    if (parsed.help) {
        out << StatsUsage();
        return 0;
    }
    // The local file is not touched on this path, and a --data-dir given along with --server has
    // no effect.
    if (parsed.server) return ShowServer(parsed, out, err);
    const std::string dir = parsed.dataDir.empty() ? Engine::SettingsStore::DefaultDataDir() : parsed.dataDir;
    const std::string file = (std::filesystem::path(dir) / Core::LevelStatsStore::kFileName).string();
    std::vector<Core::LevelStatRow> rows;
    int64_t outbox = 0;
    uint64_t dropped = 0;
    std::error_code ec;
    // No file yet is not an error: the rows stay empty and the command still returns 0. The link
    // itself is looked at, not its target, so a dangling link counts as present and goes on to
    // OpenExisting.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        // Read only: looking never changes what the game counted.
        std::unique_ptr<Core::LevelStatsStore> store = Core::LevelStatsStore::OpenExisting(file, &error, true);
        if (!store) {
            err << "veldane stats: cannot read the statistics: " << error << "\n";
            return 1;
        }
        rows = store->Levels();
        outbox = store->OutboxSize();
        dropped = store->DroppedFromOutbox();
    }
    if (parsed.json) {
        // Only the local output carries the outbox fields; the server output ends right after its
        // levels.
        WriteJson("local", rows,
                  ",\"outbox\":" + std::to_string(outbox) + ",\"droppedFromOutbox\":" + std::to_string(dropped),
                  out);
        return 0;
    }
    out << "level statistics in " << file << "\n";
    WriteTable(rows, out);
    out << outbox << " increments wait in the outbox for the statistics server";
    // Shown only when something was lost, while the waiting count is printed even at 0.
    if (dropped > 0) out << "; " << dropped << " were dropped when it was full";
    out << "\n";
    return 0;
}

}  // namespace Veldane::Game::Common
