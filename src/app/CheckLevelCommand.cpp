/*
 * Runs one level checker over a list of files, sending the verdicts to one stream and usage or
 * fallback messages to another. The short overload binds these to std::cout and std::cerr; the
 * longer one does the work on whatever streams the caller passes.
 */
#include "app/CheckLevelCommand.h"

#include <iostream>

#include "core/FileUtils.h"
#include "game/common/level/GamePlayConstants.h"
#include "game/common/level/LevelChecker.h"

namespace Veldane::App {

int RunCheckLevel(const std::vector<std::string>& files) {
    return RunCheckLevel(files, std::cout, std::cerr);
}

int RunCheckLevel(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    using namespace Game::Common;
    if (files.empty()) {
        err << "veldane check-level: no level file given\nusage: veldane check-level FILE...\n";
        return 2;
    }
    // The board limits are tuning data; without them the checker still knows the record's own limits.
    GamePlayConstants limits;
    auto loaded = Core::FileUtils::LoadJsonFile<GamePlayConstants>(GAME_PLAY_CONSTANTS_PATH);
    if (loaded.IsOk()) {
        limits = *loaded.value;
    } else {
        // Only a notice: the default-built limits stay in use and the exit code is not affected.
        err << "veldane check-level: " << loaded.ErrorText() << "; using the built-in board limits\n";
    }
    const LevelChecker checker(limits);
    int exitCode = 0;
    for (const std::string& file : files) {
        const auto problems = checker.CheckFile(file);
        if (problems.empty()) {
            out << file << ": ok\n";
            continue;
        }
        // Set once and never cleared, so a clean file after a bad one cannot hide it, and the
        // remaining files are still checked.
        exitCode = 1;
        for (const auto& problem : problems) out << problem.ToString() << '\n';
    }
    return exitCode;
}

}  // namespace Veldane::App
