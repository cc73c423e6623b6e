/*
 * Calls the sim command in-process with string streams in place of the console, then helps tests
 * parse its JSON lines and load whole files.
 */
#include "sim/SimTestSupport.h"

#include <fstream>
#include <sstream>

#include "sim/SimCommandLine.h"

namespace Veldane::Testing {

SimResult Sim(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = Game::Common::RunSimCommand(args, out, err);
    return {code, out.str(), err.str()};
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    // parse throws on a malformed line, so bad output is not passed over the way blank lines are.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace Veldane::Testing
