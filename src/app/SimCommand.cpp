#include "app/SimCommand.h"

#include <iostream>

#include "game/common/SimCommandLine.h"

namespace Veldane::App {

int RunSim(const std::vector<std::string>& args) {
    // The command lives with the game so that the tests can run it in-process.
    return Game::Common::RunSimCommand(args, std::cout, std::cerr);
}

}  // namespace Veldane::App
