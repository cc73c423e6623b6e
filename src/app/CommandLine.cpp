#include "app/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CheckLevelCommand.h"
#include "app/SimCommand.h"
#include "define/Version.h"

namespace Veldane::App {
namespace {

const char* kUsage =
    "usage: veldane [--data-dir DIR] [--headless]\n"
    "       veldane sim --help\n"
    "       veldane --help | --version\n"
    "\n"
    "Veldane, a sea-faring treasure match-3 game.\n"
    "  --help        show this text\n"
    "  --version     print the version\n"
    "  --data-dir D  keep the player profile in D (default $XDG_DATA_HOME/veldane)\n"
    "  --headless    play the bot demo without a window\n";

}  // namespace

int RunCommandLine(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) return RunSim(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::strcmp(argv[1], "check-level") == 0) {
        if (argc == 2) {
            std::fputs("usage: veldane check-level FILE...\n", stderr);
            return 2;
        }
        return RunCheckLevel(std::vector<std::string>(argv + 2, argv + argc));
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
    std::fputs("veldane: nothing to play yet\n", stdout);
    return 0;
}

}  // namespace Veldane::App
