/*
 * Turns the arguments of the sim command into plays of a level and reports on them. Small text
 * parsers check single values, ParseSimArguments fills one SimArguments from them, and
 * RunSimCommand copies that into the play options and calls RunSimPlay once per play with a rising
 * seed. The results are summed on the way; trace and dump are held in memory and written after the
 * last play, then the summary line follows. Wrong arguments end the run before any play starts,
 * and a play that fails ends it at once with that play's exit code. A log level and a statistics
 * listener are swapped for the length of the run and handed back by destructors.
 */
#include "sim/SimCommandLine.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "logging/DebugLog.h"
#include "services/FirebaseManager.h"
#include "services/LevelStatsStore.h"
#include "services/StatsServer.h"
#include "services/StatsServerDrain.h"
#include "sim/BoardRunner.h"
#include "sim/SimPlay.h"

namespace Veldane::Game::Common {

namespace {

// Accepts a decimal number that fills the whole text and lies in min..max, both ends included; out
// keeps its old value on failure. "12" passes, "12x" fails because parsing stops at the x, and
// "abc" fails because nothing is consumed and end still points at the a.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    // An empty text needs its own test: strtoll would return 0 with end on the terminator, which
    // looks like a valid zero.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would refuse a good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Covers the full 64-bit range, which a seed may use and the signed ParseInt could not hold.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the value, so "-1" would become 18446744073709551615
    // instead of an error.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// A frame length, above 0 and at most 1. strtod also reads "nan" and "inf"; NaN compares false
// with both limits, so the isfinite test is what refuses it.
bool ParseSeconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // Longer steps than a second would let a whole fall happen between two frames.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 1.0) return false;
    out = static_cast<float>(v);
    return true;
}

// Splits the text at its first three commas and hands each piece to ParseInt. Cells off the board,
// negative ones included, pass here, since the board's size is not known yet. out is assigned
// after all four numbers are good.
bool ParseSwap(const std::string& text, SimSwap& out) {
    long long v[4] = {};
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth number takes everything up to the end of the text. In "1,2,3,4,5" that piece
        // is "4,5", which ParseInt refuses, so a fifth number cannot slip through; "1,2,3," leaves
        // an empty piece and fails too.
        const size_t comma = i < 3 ? text.find(',', at) : text.size();
        if (comma == std::string::npos) return false;
        // The limits of a million either way keep each value well inside an int, so the casts
        // below lose nothing.
        if (!ParseInt(text.substr(at, comma - at), -1000000, 1000000, v[i])) return false;
        at = comma + 1;
    }
    if (at != text.size() + 1) return false;
    out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
}

}  // namespace

// The type is checked before the numbers, so a text with both wrong is reported for its type.
// out.type is already set when a number turns out bad, so a caller must not use out after false.
bool ParseBoosterStep(const std::string& text, SimBooster& out, std::string& error) {
    const size_t comma = text.find(',');
    // Without a comma the whole text counts as the type, so a bare "Hook" is recognised and then
    // fails for its missing numbers, which gives the more useful message.
    const std::string type = comma == std::string::npos ? text : text.substr(0, comma);
    struct Name {
        const char* member;
        const char* shown;
        BoosterType type;
    };
    // Each booster goes by two names, the enumeration member's and the one shown to players. The
    // match is exact, upper and lower case included. A booster added here also needs its names in
    // the error text below and in SimUsage.
    const Name names[] = {{"Lollipop", "Hook", BoosterType::Lollipop},
                          {"Bomb", "CrossBomb", BoosterType::Bomb},
                          {"ColorBomb", "RainbowBomb", BoosterType::ColorBomb}};
    bool known = false;
    for (const Name& n : names)
        if (type == n.member || type == n.shown) {
            out.type = n.type;
            known = true;
        }
    if (!known) {
        // Switch is a real booster type, so it gets its own explanation instead of being reported
        // as an unknown name.
        error = type == "Switch" ? "--booster Switch: that booster has no button in the game"
                                 : "--booster needs Lollipop (Hook), Bomb (CrossBomb) or ColorBomb (RainbowBomb), not '" +
                                       type + "'";
        return false;
    }
    long long v[2] = {};
    // npos stands for "no numbers at all" and makes the first pass of the loop fail before substr
    // is reached, which would throw for a start beyond the text.
    size_t at = comma == std::string::npos ? std::string::npos : comma + 1;
    for (int i = 0; i < 2; ++i) {
        // The first number ends at the next comma, the second at the end of the text. For
        // "Bomb,3,4" at starts at 5, end is 6 and the piece is "3"; then at is 7, end is 8 and the
        // piece is "4". "Bomb,3" finds no second comma and is refused.
        const size_t end = i == 0 ? (at == std::string::npos ? at : text.find(',', at)) : text.size();
        if (at == std::string::npos || end == std::string::npos ||
            !ParseInt(text.substr(at, end - at), -1000000, 1000000, v[i])) {
            error = "--booster needs TYPE,X,Y with two whole numbers, not '" + text + "'";
            return false;
        }
        at = end + 1;
    }
    out.x = static_cast<int>(v[0]);
    out.y = static_cast<int>(v[1]);
    return true;
}

// One string literal, so the pointer stays valid for the whole program. It goes to the output for
// --help and to the error stream after a bad argument. The text repeats values set elsewhere, such
// as the default seed 1 and frame 1/60 of SimArguments and the 5 moves of
// SimBot::BOOSTER_MOVES_LEFT; change them together.
const char* SimUsage() {
    return "usage: veldane sim (--level N | --level-file PATH) [--seed S] [--dt SECONDS]\n"
           "                  [--clock frames|instant]\n"
           "                  [--swap X1,Y1,X2,Y2]... [--bot random|greedy|lookahead] [--moves K]\n"
           "                  [--plays P]\n"
           "                  [--booster TYPE,X,Y]... [--stock N] [--dump PATH|-] [--trace PATH|-]\n"
           "                  [--data-dir DIR]\n"
           "\n"
           "Plays a level headless on a virtual clock with the game's own board, rules and timings:\n"
           "builds the level as the game scene does, dismisses its start popup, waits until the board is\n"
           "settled with input unlocked, plays each --swap and --booster step in the order given (each\n"
           "waits for the board to settle), then lets the bot play until the level ends or K moves were\n"
           "made. Swaps reach the board as the window's do: a press, a drag and a release of the\n"
           "pointer, mapped through the board camera.\n"
           "The level ends by the game's rules: won at the turn end at which every goal is met (the moves\n"
           "left go to the award), lost when the moves run out with a goal unmet (a continue is\n"
           "declined). A win stores its result in the profile: \"level_stars_N\" (only raised),\n"
           "\"level_score_N\" (only when beaten), \"next_level\" (on a win of the level equal to it),\n"
           "\"num_coins\" and \"num_stars\".\n"
           "  --level N          the level file \"Levels/N\" of the game's assets\n"
           "  --level-file PATH  a level file by path\n"
           "  --seed S           the seed of the game's random source (default 1)\n"
           "  --dt SECONDS       virtual seconds per frame, above 0 and at most 1 (default 1/60)\n"
           "  --clock frames|instant  frames (default): the game's own timing at --dt; instant: the\n"
           "                     same rules and board, but every wait, tween, fall, flight and\n"
           "                     animation ends at once, so a move takes a handful of frames (for bots\n"
           "                     and tuning). Plays may differ from the timed game where timing decides\n"
           "                     (what a fish aims at while tiles still fall, which of two waves reaches\n"
           "                     a cell first); win rates stay the same within the noise of the seeds\n"
           "                     (tools/levels/compare_clocks.py measures it). Not with --dt\n"
           "  --swap X1,Y1,X2,Y2 press the piece at column X1, row Y1 (row 0 at the top) and drag it onto\n"
           "                     its neighbour X2,Y2; a swap the game refuses is played as the game plays\n"
           "                     it and traced as swung back; a cell off the board is an error\n"
           "  --bot random|greedy|lookahead  then play on: random picks any swap the game keeps;\n"
           "                     greedy (a careless player) prefers swaps that make special jewels, then\n"
           "                     swaps that reach goal cells, then lower rows; given stock, greedy also\n"
           "                     plays boosters once 5 moves or fewer are left, one between two swaps:\n"
           "                     the Cross Bomb first, then the Rainbow Bomb, then the Hook, each on the\n"
           "                     target whose blast reaches the most goal cells (then the most pieces);\n"
           "                     lookahead (a thoughtful player, no boosters) plays greedy's best 8 swaps\n"
           "                     forward to the end of their turn on copies of the level, with refills it\n"
           "                     cannot foresee, and makes the one that brings the goals furthest (a win,\n"
           "                     then each goal's share, then the score); about 10 times slower than\n"
           "                     greedy, fastest with --clock instant\n"
           "  --moves K          stop once K moves were made in the play (swaps and bot moves)\n"
           "  --plays P          play P times with seeds S, S+1, ...; prints one JSON line per play\n"
           "                     (seed, state, movesUsed, movesLeft, score, stars, frames) and a summary\n"
           "                     line (winRate, meanMovesUsed, meanScore, stars histogram 0..3,\n"
           "                     movesPerSecond of wall-clock time)\n"
           "  --booster TYPE,X,Y arm a booster from the bar and touch column X, row Y: TYPE is Lollipop\n"
           "                     (Hook), Bomb (CrossBomb) or ColorBomb (RainbowBomb); it is no move, so\n"
           "                     --moves does not count it, and it uses one from the profile's stock; a\n"
           "                     target the game refuses (a jewel under ice for the Cross Bomb) is played\n"
           "                     as the game plays it: nothing used, traced as refused; no stock, a booster\n"
           "                     the level does not offer or a cell off the board is an error\n"
           "  --stock N          set every booster's stock to N at the start of each play (a new profile\n"
           "                     has none)\n"

           "  --dump PATH|-      write the final board as one JSON object (\"-\": standard output):\n"
           "                     level, width, height, seed, movesLeft, score, state, stars, goals\n"
           "                     (kind, type, target, collected) and cells in index order x + y * width\n"
           "                     (x, y, hole, piece, color, direction, block, collectable, element,\n"
           "                     forward, goldBar); enumeration values by member name; with --plays,\n"
           "                     the last play's board; with boosters or --stock also stock (each\n"
           "                     booster's stored count at the end) and boosters (each step's type,\n"
           "                     cell, result and the cells its blasts covered, in index order)\n"
           "  --trace PATH|-     write the play's events as JSON lines, each with frame, t (virtual\n"
           "                     seconds) and event: play, swap (from, to, result kept|swungBack|combo),\n"
           "                     match (shape, cells), specialQueued, specialCreated (kind, cell, color),\n"
           "                     explosion (tile, kind, cell, cells), layer (cell, layer, from, to),\n"
           "                     block (cell, from, to), goalPick (item, cell), goalLanding (item,\n"
           "                     goal), move (movesLeft), cascade (depth), endOfTurn, turnEnd (movesLeft,\n"
           "                     score), combo (combo, a, b), fishLaunch (fish, from, target), fishStrike\n"
           "                     (fish, cell), hint (cells), reshuffle (attempts, playable), booster\n"
           "                     (type, cell or null off the board, result used|refused), result; the\n"
           "                     waves of a combo or a booster are explosions named after it, a colour\n"
           "                     bomb's targets one named ColorBomb\n"
           "  --data-dir DIR     keep the player profile in DIR (created when missing); without it the\n"
           "                     profile lives in memory and goes with the play; plays in a row share it.\n"
           "                     The level statistics are counted in DIR/stats.db too and, with a\n"
           "                     statistics server configured, sent to it before the sim exits\n"
           "  --help             show this text\n"
           "Exit codes: 0 done, 1 the board did not settle, 2 a bad argument, an unreadable level (or one\n"
           "larger than 9 x 9 or with more than 999 moves), a swap or booster off the board, a booster\n"
           "without stock or one the level does not offer, or a --data-dir that cannot keep the profile.\n"
           "The same seed and arguments give a byte-identical dump and trace.\n";
}

// Walks the arguments once, writing into out as it goes, so out may be half filled when this
// returns false. A repeated flag overwrites its earlier value, except --swap and --booster, which
// add a step each time. Rules that involve two flags are checked after the loop, so the order of
// the flags does not matter to them.
bool ParseSimArguments(const std::vector<std::string>& args, SimArguments& out, std::string& error) {
    bool haveLevel = false, haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Reading goes on after --help, so a bad argument behind it is still an error.
            out.help = true;
            continue;
        }
        // A new flag with a value must be added here and given its own branch below. Listed here
        // alone, it would fall into the last branch and set the dump path.
        const bool takesValue = flag == "--level" || flag == "--level-file" || flag == "--seed" ||
                                flag == "--dt" || flag == "--dump" || flag == "--trace" || flag == "--swap" ||
                                flag == "--bot" || flag == "--moves" || flag == "--plays" ||
                                flag == "--booster" || flag == "--stock" || flag == "--data-dir" ||
                                flag == "--clock";
        if (!takesValue) {
            error = "unknown argument '" + flag + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, and the index moves past
        // it. "--level --help" therefore fails on "--help" as a level number instead of showing
        // the help.
        const std::string& value = args[++i];
        // An empty path would quietly mean "none": no dump, no profile folder, or the numbered level.
        if (value.empty()) {
            error = flag + " needs a value, not an empty argument";
            return false;
        }
        if (flag == "--level") {
            long long n = 0;
            if (!ParseInt(value, 1, 1000000, n)) {
                error = "--level needs a level number of 1 or more, not '" + value + "'";
                return false;
            }
            out.level = static_cast<int>(n);
            // Noted apart from the value, because the check after the loop needs to know which of
            // the two flags appeared.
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
            // The frame length has a default of 1/60, so the value alone cannot tell whether the
            // user set it; the clash with the instant clock depends on that.
            out.dtGiven = true;
        } else if (flag == "--clock") {
            if (value == "frames")
                out.clock = SimClock::Frames;
            else if (value == "instant")
                out.clock = SimClock::Instant;
            else {
                error = "--clock needs frames or instant, not '" + value + "'";
                return false;
            }
        } else if (flag == "--swap") {
            SimSwap s;
            if (!ParseSwap(value, s)) {
                error = "--swap needs four whole numbers X1,Y1,X2,Y2, not '" + value + "'";
                return false;
            }
            // A swap goes into both lists: swaps holds the swaps alone, while steps keeps them in
            // sequence with the boosters. Both are passed on to the play, so they have to stay in
            // step.
            out.swaps.push_back(s);
            SimStep step;
            step.swap = s;
            out.steps.push_back(step);
        } else if (flag == "--bot") {
            if (value == "random")
                out.bot = SimBotKind::Random;
            else if (value == "greedy")
                out.bot = SimBotKind::Greedy;
            else if (value == "lookahead")
                out.bot = SimBotKind::Lookahead;
            else {
                error = "--bot needs random, greedy or lookahead, not '" + value + "'";
                return false;
            }
        } else if (flag == "--moves") {
            long long n = 0;
            // 0 is a valid limit and differs from the default -1, which means no limit.
            if (!ParseInt(value, 0, 1000000, n)) {
                error = "--moves needs a whole number of 0 or more, not '" + value + "'";
                return false;
            }
            out.moves = static_cast<int>(n);
        } else if (flag == "--plays") {
            long long n = 0;
            if (!ParseInt(value, 1, 1000000, n)) {
                error = "--plays needs a whole number of 1 or more, not '" + value + "'";
                return false;
            }
            out.plays = static_cast<int>(n);
            // "--plays 1" and no --plays both run one play, but the JSON lines are printed just
            // for the first, hence the flag.
            out.playsGiven = true;
        } else if (flag == "--booster") {
            SimStep step;
            step.isBooster = true;
            // ParseBoosterStep has already written the message, so it is passed on as it is.
            if (!ParseBoosterStep(value, step.booster, error)) return false;
            out.steps.push_back(step);
        } else if (flag == "--stock") {
            long long n = 0;
            // 0 empties the stock at each play's start, unlike the default -1, which leaves it as
            // stored.
            if (!ParseInt(value, 0, 1000000, n)) {
                error = "--stock needs a whole number of 0 or more, not '" + value + "'";
                return false;
            }
            out.stock = static_cast<int>(n);
        } else if (flag == "--data-dir") {
            out.dataDir = value;
        } else if (flag == "--trace") {
            out.tracePath = value;
        } else {
            // What is left here is --dump, since other names were turned away by the takesValue
            // test.
            out.dumpPath = value;
        }
    }
    // Returns before the checks on combinations, because "--help" alone names no level and would
    // fail them.
    if (out.help) return true;
    if (out.dtGiven && out.clock == SimClock::Instant) {
        error = "--dt sets the frame of --clock frames; the instant clock has none to set";
        return false;
    }
    // The two flags are equal when both or neither were given, and exactly one is wanted; the
    // message then tells the two cases apart.
    if (haveLevel == haveFile) {
        error = haveLevel ? "give --level or --level-file, not both" : "give --level N or --level-file PATH";
        return false;
    }
    return true;
}

namespace {

// Writes to the caller's output stream for "-", otherwise replaces the file at path.
bool WriteText(const std::string& path, const std::string& text, std::ostream& out) {
    if (path == "-") {
        out << text;
        return true;
    }
    // Binary mode keeps line ends as they are on Windows too, so the same play gives the same
    // bytes. If the file cannot be opened, the stream is in a failed state, the insertion does
    // nothing and the result is false.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

// Four decimals for the summary's figures: 2 wins in 3 plays come out as 0.6667. It leaves the
// caller's stream formatting alone.
std::string Fixed(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return buffer;
}

// With a data folder and a statistics server, the plays' counts are sent on as they are made; the
// sim waits a while for the last of them before it exits and says what could not be sent.
class SimStatisticsDrain {
public:
    // Without a data folder nothing is started and drain stays null, which turns the destructor
    // into a no-op. The err parameter hides the member of the same name, and the stream must
    // outlive this object, as the destructor may write to it.
    SimStatisticsDrain(const std::string& dataDir, std::ostream& err) : err(err) {
        if (dataDir.empty()) return;
        file = (std::filesystem::path(dataDir) / Core::LevelStatsStore::kFileName).string();
        drain = Core::StatsServerDrain::StartConfigured(file);
        // The listener in place before is kept so that the destructor can put it back for a caller
        // in the same process.
        previous = Core::FirebaseManager::SetListener(drain.get());
    }
    // Runs on each way out of RunSimCommand after construction, early error returns included, so
    // those can wait here as well. What could not be sent is reported as a message and does not
    // change the exit code.
    ~SimStatisticsDrain() {
        if (!drain) return;
        if (!drain->WaitUntilDrained(kWaitSeconds)) {
            const Core::StatsServerDrain::Status status = drain->status();
            // A negative pending count is shown as 0.
            err << "veldane sim: " << (status.pending < 0 ? 0 : status.pending)
                << " level statistics wait in the outbox for the server"
                << (status.lastError.empty() ? "" : " (" + status.lastError + ")") << "\n";
        }
        // The listener is a plain pointer to the drain. It is replaced in this body because the
        // drain member is destroyed right after it, and a listener left in place would dangle.
        Core::FirebaseManager::SetListener(previous);
    }
    // A copy would put the previous listener back a second time, so copying is ruled out.
    SimStatisticsDrain(const SimStatisticsDrain&) = delete;
    SimStatisticsDrain& operator=(const SimStatisticsDrain&) = delete;

private:
    // The limit handed to WaitUntilDrained, in seconds.
    static constexpr double kWaitSeconds = 30.0;
    std::ostream& err;
    std::string file;
    std::unique_ptr<Core::StatsServerDrain> drain;
    Core::StatsOutboxListener* previous = nullptr;
};

}  // namespace

// Results go to out and messages to err. Without --plays, --dump or --trace a successful run
// prints nothing, and the exit code is its whole answer.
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
    // Standard error carries the sim's own messages; the board's notes stay out of the way for
    // this run, and a caller in the same process gets its own level back.
    struct LevelForTheRun {
        // Filled from the return value of SetMinimumLevel, so raising the level and remembering
        // the old one is a single step, and the destructor restores it on every return path.
        Logging::LogLevel previous;
        ~LevelForTheRun() { Logging::DebugLog::SetMinimumLevel(previous); }
    } levelForTheRun{Logging::DebugLog::SetMinimumLevel(Logging::LogLevel::Warning)};
    SimPlayOptions options;
    options.run.levelNumber = parsed.level;
    options.run.levelFile = parsed.levelFile;
    options.run.dt = parsed.dt;
    options.run.clock = parsed.clock;
    options.swaps = parsed.swaps;
    options.steps = parsed.steps;
    options.stock = parsed.stock;
    options.bot = parsed.bot;
    options.maxMoves = parsed.moves;
    options.dataDir = parsed.dataDir;
    // Created before the first play so that its listener is there when the counts are made. Being
    // declared after levelForTheRun, it is destroyed first, so its wait still runs at the Warning
    // level.
    SimStatisticsDrain statistics(parsed.dataDir, err);

    // One buffer collects the events of all plays in a row, so its size grows with --plays.
    std::ostringstream trace;
    std::string lastDump;
    int won = 0, movesTotal = 0;
    long long scoreTotal = 0;
    int starCounts[4] = {0, 0, 0, 0};
    // A steady clock, so a change of the system time during the run cannot distort the moves per
    // second.
    const auto started = std::chrono::steady_clock::now();
    for (int p = 0; p < parsed.plays; ++p) {
        // Play p uses seed S + p: with --seed 7 --plays 3 the seeds are 7, 8 and 9. Any single
        // play can be repeated alone by passing the seed from its line. The sum is unsigned and
        // wraps to 0 past the largest value.
        options.run.seed = parsed.seed + static_cast<uint64_t>(p);
        // A null trace pointer means no trace was asked for. The dump is requested for the last
        // play alone, as the text kept from earlier ones would be replaced anyway.
        const SimPlayResult r = RunSimPlay(options, parsed.tracePath.empty() ? nullptr : &trace,
                                           !parsed.dumpPath.empty() && p == parsed.plays - 1);
        // Ends the whole run, since the level and the steps are the same for each play. Lines
        // already printed for earlier plays stay, but neither trace, dump nor summary is written.
        if (r.exitCode == 2) {
            err << "veldane sim: cannot play "
                << (parsed.levelFile.empty() ? "level " + std::to_string(parsed.level)
                                             : "'" + parsed.levelFile + "'")
                << ": " << r.error << "\n";
            return 2;
        }
        if (r.exitCode == 1) {
            err << "veldane sim: " << r.error << "\n";
            // The trace collected so far is still written, as it shows what happened up to the
            // point where the board did not settle. Its own result is not looked at, so the exit
            // code stays 1.
            if (!parsed.tracePath.empty()) WriteText(parsed.tracePath, trace.str(), out);
            return 1;
        }
        if (!r.dump.empty()) lastDump = r.dump;
        // The comparison adds 1 for a win and 0 for any other state.
        won += r.state == "won";
        movesTotal += r.movesUsed;
        scoreTotal += r.score;
        // The star count is an index into four slots, so it is held to 0..3: -1 would count as 0
        // and 5 as 3. The play's own line below prints the value unclamped.
        ++starCounts[r.stars < 0 ? 0 : (r.stars > 3 ? 3 : r.stars)];
        if (parsed.playsGiven) {
            // Printed as each play ends, so a long run shows progress. The "stuck" key appears
            // just when it is true, so a reader must treat a missing key as false.
            out << "{\"play\":" << p << ",\"seed\":" << options.run.seed << ",\"state\":\"" << r.state
                << "\",\"movesUsed\":" << r.movesUsed << ",\"movesLeft\":" << r.movesLeft << ",\"score\":" << r.score
                << ",\"stars\":" << r.stars << ",\"frames\":" << r.frames << (r.stuck ? ",\"stuck\":true" : "")
                << "}\n";
        }
    }
    // Taken before the files are written and before the statistics wait, so neither slows the
    // reported rate.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // When trace and dump both go to "-", out receives the play lines, then the trace, then the
    // dump, then the summary.
    if (!parsed.tracePath.empty() && !WriteText(parsed.tracePath, trace.str(), out)) {
        err << "veldane sim: cannot write the trace to '" << parsed.tracePath << "'\n";
        return 2;
    }
    // The line break is added here, so the dump ends up as a complete line, also when the summary
    // follows it on the same stream.
    if (!parsed.dumpPath.empty() && !WriteText(parsed.dumpPath, lastDump + "\n", out)) {
        err << "veldane sim: cannot write the dump to '" << parsed.dumpPath << "'\n";
        return 2;
    }
    if (parsed.playsGiven) {
        // A double, so the divisions below keep their fractions: 1 win in 4 plays gives 0.2500,
        // where whole numbers would give 0. ParseSimArguments accepts no fewer than 1 play, so n
        // is not zero.
        const double n = parsed.plays;
        out << "{\"summary\":true,\"plays\":" << parsed.plays << ",\"winRate\":" << Fixed(won / n)
            << ",\"meanMovesUsed\":" << Fixed(movesTotal / n)
            << ",\"meanScore\":" << Fixed(static_cast<double>(scoreTotal) / n) << ",\"stars\":["
            << starCounts[0] << "," << starCounts[1] << "," << starCounts[2] << "," << starCounts[3]
            << "],\"movesPerSecond\":" << Fixed(seconds > 0 ? movesTotal / seconds : 0.0) << "}\n";
    }
    return 0;
}

}  // namespace Veldane::Game::Common
