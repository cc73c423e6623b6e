/*
 * Turns the program's arguments into either one subcommand call or a filled GameOptions for the
 * game. The asset folder is taken out first, then the first remaining argument is compared with
 * the subcommand names, and what is left is read as game flags in a single pass. Checks that
 * depend on several flags wait until that pass is over. Bad usage found here answers 2 with a
 * message on stderr; otherwise the exit code is that of the command or game that ran.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckLevelCommand.h"
#include "app/GalleryCommand.h"
#include "app/GameApp.h"
#include "app/ReminderIcon.h"
#include "app/SimCommand.h"
#include "core/FileUtils.h"
#include "define/Version.h"
#include "engine/Resources.h"
#include "game/common/level/Level.h"
#include "services/ReminderProvider.h"
#include "services/ServicesSettings.h"
#include "sim/StatsCommand.h"

namespace Veldane::App {
namespace {

const char* kUsage =
    "usage: veldane [--data-dir DIR] [--assets DIR] [--headless] [--scene NAME] [--level N] [--seed S]\n"
    "               [--screenshot PATH --frames N] [--demo-swaps K] [--script FILE]\n"
    "               [--store closed|sandbox] [--ads house|none] [--from-reminder ID]\n"
    "       veldane sim --help\n"
    "       veldane stats [--data-dir DIR] [--server] [--json]\n"
    "       veldane check-level FILE...\n"
    "       veldane gallery [--page N] [--screenshot PATH --frames N]\n"
    "       veldane notify --reminder ID --data-dir DIR   (what a reminder's timer runs)\n"
    "       veldane --help | --version\n"
    "\n"
    "Veldane, a sea-faring treasure match-3 game.\n"
    "  --help             show this text\n"
    "  --version          print the version\n"
    "  --data-dir D       keep the player profile in D (default $XDG_DATA_HOME/veldane)\n"
    "  --assets D         read the game's assets from D (also VELDANE_ASSETS; default: found\n"
    "                     beside the program)\n"
    "  --headless         play the bot demo without a window\n"
    "  --scene NAME       open HomeScene (the title, default), LevelScene (the map) or GameScene\n"
    "  --level N          open level N instead of the player's current level\n"
    "  --seed S           seed of the game's random source (default: from the clock)\n"
    "  --screenshot PATH  write a PNG of frame N (see --frames) and exit\n"
    "  --frames N         run N frames and exit\n"
    "  --demo-swaps K     let the bot play K moves in the window\n"
    "  --script FILE      play the steps in FILE (taps, swaps, bot moves, waits, screenshots)\n"
    "                     and exit; with --headless on the virtual clock, without pictures\n"
    "  --store KIND       closed (no purchases) or sandbox (every purchase confirmed, no money\n"
    "                     taken); overrides \"store\" of $XDG_CONFIG_HOME/veldane/services.json\n"
    "  --ads KIND         house (the game's own adverts) or none (no advert ever fills);\n"
    "                     overrides \"ads\" of the same file\n"
    "  --from-reminder ID the game was opened by a press on reminder ID: every reminder\n"
    "                     still showing is taken away\n";

// A whole number in [min, max] from `text`; false when it is not one.
bool ParseNumber(const char* text, long long min, long long max, long long& out) {
    // strtoll would read an empty text as 0 without setting an error, so it is refused beforehand.
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // Parsing has to end at the terminator: "12x" stops at the x and is refused, as is a number
    // too long for long long, through errno. `out` keeps its old value on every refusal.
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

// Whether a file can be written at `path` (its folder exists and takes files), asked before a
// run that ends by writing it, so the run is not spent for nothing.
bool CanWriteFile(const std::string& path, std::string& why) {
    // The error-code overloads do not throw; a path that does not exist yet simply counts as no
    // folder and goes on to the next test.
    std::error_code ec;
    const std::filesystem::path file(path);
    if (std::filesystem::is_directory(file, ec)) {
        why = "it is a folder";
        return false;
    }
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "shot.png" has an empty parent, which stands for the current folder.
    if (folder.empty()) folder = ".";
    if (!std::filesystem::is_directory(folder, ec)) {
        why = "there is no folder '" + folder.string() + "'";
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        why = "the folder '" + folder.string() + "' cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// Takes "--assets DIR" out of the arguments, wherever it stands and for every command, and
// makes DIR the asset root. False (with a message) when DIR is missing or not a folder.
bool TakeAssetsFlag(int& argc, char** argv) {
    // Closes the gaps in place: `kept` is the next slot to write and never overtakes `i`. "veldane
    // --assets D sim" becomes "veldane sim" with argc 2. Slots past the new argc keep their old
    // pointers, so readers must stop at argc.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* dir = i + 1 < argc ? argv[i + 1] : nullptr;
        std::error_code ec;
        if (!dir || !*dir || !std::filesystem::is_directory(dir, ec)) {
            std::fprintf(stderr, "veldane: --assets needs the folder of the game's assets\n");
            return false;
        }
        // Applied as soon as it is met, so an earlier folder has already been set when a later
        // --assets is refused.
        Engine::Resources::SetAssetRoot(dir);
        // Steps over the folder name, which must not be kept as an argument.
        ++i;
    }
    argc = kept;
    return true;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    // Has to come before the argv[1] tests below, so that a subcommand is still found when
    // --assets stands in front of it.
    if (!TakeAssetsFlag(argc, argv)) return 2;
    // Subcommands count only in first place; "veldane --headless sim" reaches the flag loop and is
    // refused there as an unknown argument. argv + 2 leaves out the program and command names.
    if (argc >= 2 && std::strcmp(argv[1], "sim") == 0)
        return RunSim(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::strcmp(argv[1], "stats") == 0)
        return Game::Common::RunStatsCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    if (argc >= 2 && std::strcmp(argv[1], "check-level") == 0) {
        if (argc == 2) {
            std::fputs("usage: veldane check-level FILE...\n", stderr);
            return 2;
        }
        return RunCheckLevel(std::vector<std::string>(argv + 2, argv + argc));
    }
    // What a reminder's timer runs when the reminder is due.
    if (argc >= 2 && std::strcmp(argv[1], "notify") == 0)
        return Core::ReminderProvider::RunNotifyCommand(std::vector<std::string>(argv + 2, argv + argc),
                                                        ReminderIconPath());
    if (argc >= 2 && std::strcmp(argv[1], "gallery") == 0)
        return RunGallery(std::vector<std::string>(argv + 2, argv + argc));
    // Each branch below ends in continue or return, so an argument that gets past all of them is
    // unknown.
    GameOptions game;
    for (int i = 1; i < argc; ++i) {
        // A copy of the flag's name, still right for messages after value() has moved `i` on.
        const std::string arg = argv[i];
        // The flag's value; a missing or empty one, or the next flag in its place, is refused.
        auto value = [&](const char* what) -> const char* {
            // Only a double dash marks the next flag. "--scene --headless" is refused here, while
            // "--level -5" passes and is turned down by ParseNumber with a message that quotes the
            // -5.
            const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
            if (!next || !*next || std::strncmp(next, "--", 2) == 0) {
                std::fprintf(stderr, "veldane: %s needs %s\n%s", arg.c_str(), what, kUsage);
                return nullptr;
            }
            // Consumes the value, so the loop does not meet it again as a flag.
            return argv[++i];
        };
        long long number = 0;
        if (arg == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return 2;
            game.dataDir = v;
            continue;
        }
        if (arg == "--scene") {
            const char* v = value("a scene name");
            if (!v || !*v) return 2;
            game.scene = v;
            continue;
        }
        if (arg == "--script") {
            const char* v = value("a script file");
            if (!v) return 2;
            game.scriptPath = v;
            continue;
        }
        if (Core::ServicesSettings::IsFlag(arg)) {
            const char* v = value("a provider");
            if (!v) return 2;
            std::string error;
            // A throwaway object that only tests the value, so a bad provider is reported before
            // the game starts. The game gets the flag and its value as text, in the order given.
            Core::ServicesSettings check;
            if (!check.ApplyFlag(arg, v, error)) {
                std::fprintf(stderr, "veldane: %s\n", error.c_str());
                return 2;
            }
            game.serviceFlags.emplace_back(arg, v);
            continue;
        }
        if (arg == "--headless") {
            game.headless = true;
            continue;
        }
        if (arg == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return 2;
            game.screenshotPath = v;
            continue;
        }
        if (arg == "--from-reminder") {
            // Given by a press on a reminder: its id, so the game can take the reminders away.
            const char* v = value("a reminder id");
            if (!v) return 2;
            // The upper bound also keeps the id within int for the cast below.
            if (!ParseNumber(v, 1, 999999999, number)) {
                std::fprintf(stderr, "veldane: --from-reminder takes a reminder id, not '%s'\n", v);
                return 2;
            }
            game.openedFromReminder = static_cast<int>(number);
            continue;
        }
        if (arg == "--frames" || arg == "--level" || arg == "--seed" || arg == "--demo-swaps") {
            const char* v = value("a number");
            if (!v) return 2;
            // A seed may go up to 2^62, which fits both long long and uint64_t. The others stop at
            // 1,000,000,000, below the int limit of 2,147,483,647, so the casts below lose
            // nothing.
            const long long max = arg == "--seed" ? (1LL << 62) : 1000000000LL;
            if (!ParseNumber(v, 1, max, number)) {
                std::fprintf(stderr, "veldane: %s takes a whole number from 1, not '%s'\n", arg.c_str(), v);
                return 2;
            }
            if (arg == "--frames") game.frames = number;
            if (arg == "--level") game.level = static_cast<int>(number);
            if (arg == "--seed") game.seed = static_cast<uint64_t>(number);
            if (arg == "--demo-swaps") game.demoSwaps = static_cast<int>(number);
            continue;
        }
        // Acts at once, so order matters: "--help --bogus" prints the help and answers 0, while
        // "--bogus --help" fails on the first argument.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("veldane %s\n", Define::BuildVersion());
            return 0;
        }
        std::fprintf(stderr, "veldane: unknown argument '%s'\n%s", arg.c_str(), kUsage);
        return 2;
    }
    // Tested after the loop because --headless may stand before or after --screenshot.
    if (!game.screenshotPath.empty()) {
        if (game.headless) {
            std::fputs("veldane: --screenshot needs a window; it cannot be used with --headless\n", stderr);
            return 2;
        }
        std::string why;
        if (!CanWriteFile(game.screenshotPath, why)) {
            std::fprintf(stderr, "veldane: cannot write the screenshot '%s': %s\n", game.screenshotPath.c_str(),
                         why.c_str());
            return 2;
        }
        // ParseNumber takes nothing below 1 for --frames, so 0 means the flag was not given, and
        // the picture is then of the first frame.
        if (game.frames == 0) game.frames = 1;
    }
    // The number has only been checked for range so far, so --level 5000 gets this far and is
    // refused here if no such level exists, before the game is started.
    if (game.level > 0 && !Core::FileUtils::FileExists(Game::Common::LevelPath(game.level))) {
        std::fprintf(stderr, "veldane: there is no level %d (no resource '%s')\n", game.level,
                     Game::Common::LevelPath(game.level).c_str());
        return 2;
    }
    return RunGame(game);
}

}  // namespace Veldane::App
