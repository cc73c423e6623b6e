#include "app/SimCommand.h"

#include <iostream>

#include "logging/DebugLog.h"
#include "sim/SimCommandLine.h"

namespace Veldane::App {

int RunSim(const std::vector<std::string>& args) {
    // Standard error carries the sim's own messages; the game's notes below warnings stay out.
    Logging::DebugLog::SetMinimumLevel(Logging::LogLevel::Warning);
    // The command lives with the game so that the tests can run it in-process.
    return Game::Common::RunSimCommand(args, std::cout, std::cerr);
}

}  // namespace Veldane::App
