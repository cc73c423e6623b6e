/*
 * Turns the arguments of the sim command into a headless run of one level and an exit code.
 * RunSimCommand parses and checks the arguments, copies them into the runner's options, loads the
 * level, steps it until it settles and then writes the dump if one was asked for. Problems come
 * back as text in error and are printed to err. Only the dump and requested help go to out, so a
 * dump can be piped without messages mixed in.
 */
#include "game/common/SimCommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "game/common/BoardRunner.h"

namespace Veldane::Game::Common {

namespace {

// Accepts text only if strtoll reads it to the end and the value lies within min and max: "12x"
// stops at the x and fails. On failure out keeps its old value.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a leftover value would
    // look like a failure.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull takes a leading minus and wraps the value, turning -1 into 18446744073709551615, so
    // a sign in first place is refused before the call.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseSeconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // strtod also reads "inf" and "nan". The isfinite test is needed because nan would pass both
    // range comparisons.
    const double v = std::strtod(text.c_str(), &end);
    // Longer steps than a second would let a whole fall happen between two frames.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 1.0) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

const char* SimUsage() {
    return "usage: veldane sim (--level N | --level-file PATH) [--seed S] [--dt SECONDS] [--dump PATH|-]\n"
           "\n"
           "Plays a level headless on a virtual clock: builds the board as the game scene does, starts\n"
           "the game and steps frames until the board is settled with input unlocked.\n"
           "  --level N          the level file \"Levels/N\" of the game's assets\n"
           "  --level-file PATH  a level file by path\n"
           "  --seed S           the seed of the game's random source (default 1)\n"
           "  --dt SECONDS       virtual seconds per frame, above 0 and at most 1 (default 1/60)\n"
           "  --dump PATH|-      write the final board as one JSON object (\"-\": standard output):\n"
           "                     level, width, height, seed, movesLeft, score, state, stars, goals\n"
           "                     (kind, type, target, collected) and cells in index order x + y * width\n"
           "                     (x, y, hole, piece, color, direction, block, collectable, element,\n"
           "                     forward, goldBar); enumeration values by member name\n"
           "  --help             show this text\n"
           "Exit codes: 0 done, 1 the board did not settle, 2 a bad argument or an unreadable level.\n"
           "The same seed and arguments give a byte-identical dump.\n";
}

// Fills out as it goes, so after a false return it may hold the values read before the bad
// argument. A repeated flag keeps its last value: --seed 3 --seed 8 gives 8.
bool ParseSimArguments(const std::vector<std::string>& args, SimArguments& out, std::string& error) {
    bool haveLevel = false, haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Help does not end the loop, so a bad argument after it still makes the parse fail.
            out.help = true;
            continue;
        }
        const bool takesValue = flag == "--level" || flag == "--level-file" || flag == "--seed" || flag == "--dt" ||
                                flag == "--dump";
        if (!takesValue) {
            error = "unknown argument '" + flag + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        // The next argument is taken as it stands, even if it looks like a flag: --dump --help
        // names a file called --help.
        const std::string& value = args[++i];
        if (flag == "--level") {
            long long n = 0;
            // The upper bound also keeps the cast to int below from losing digits.
            if (!ParseInt(value, 1, 1000000, n)) {
                error = "--level needs a level number of 1 or more, not '" + value + "'";
                return false;
            }
            out.level = static_cast<int>(n);
            haveLevel = true;
        } else if (flag == "--level-file") {
            out.levelFile = value;
            haveFile = true;
        } else if (flag == "--seed") {
            if (!ParseUnsigned(value, out.seed)) {
                error = "--seed needs a whole number of 0 or more, not '" + value + "'";
                return false;
            }
        } else if (flag == "--dt") {
            if (!ParseSeconds(value, out.dt)) {
                error = "--dt needs seconds above 0 and at most 1, not '" + value + "'";
                return false;
            }
        } else {
            out.dumpPath = value;
        }
    }
    // Help needs no level, so it returns before the check that demands one.
    if (out.help) return true;
    // Equal flags mean that both sources or neither were given; haveLevel then tells which.
    if (haveLevel == haveFile) {
        error = haveLevel ? "give --level or --level-file, not both" : "give --level N or --level-file PATH";
        return false;
    }
    return true;
}

int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimArguments parsed;
    std::string error;
    if (!ParseSimArguments(args, parsed, error)) {
        err << "veldane sim: " << error << "\n" << SimUsage();
        return 2;
    }
    if (parsed.help) {
        out << SimUsage();
        return 0;
    }
    BoardRunOptions options;
    options.levelNumber = parsed.level;
    options.levelFile = parsed.levelFile;
    options.seed = parsed.seed;
    options.dt = parsed.dt;
    BoardRunner runner(options);
    if (!runner.Load(error)) {
        err << "veldane sim: cannot play "
            << (parsed.levelFile.empty() ? "level " + std::to_string(parsed.level) : "'" + parsed.levelFile + "'")
            << ": " << error << "\n";
        return 2;
    }
    const bool settled = runner.RunUntilSettled();
    // Written before the settle result is judged, so a board that ran out of frames still leaves a
    // dump to look at.
    if (!parsed.dumpPath.empty()) {
        const std::string dump = runner.DumpJson();
        if (parsed.dumpPath == "-") {
            out << dump << "\n";
        } else {
            // Binary mode keeps the newline a single byte on Windows too, so the bytes do not
            // depend on the platform.
            std::ofstream file(parsed.dumpPath, std::ios::binary | std::ios::trunc);
            file << dump << "\n";
            // A failed open leaves the stream in a failed state, so this test covers a bad path
            // too. The 2 returned here comes ahead of the 1 for an unsettled board.
            if (!file) {
                err << "veldane sim: cannot write the dump to '" << parsed.dumpPath << "'\n";
                return 2;
            }
        }
    }
    if (!settled) {
        err << "veldane sim: the board did not settle within " << options.maxSettleFrames << " frames\n";
        return 1;
    }
    return 0;
}

}  // namespace Veldane::Game::Common
