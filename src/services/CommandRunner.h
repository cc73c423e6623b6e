#pragma once
#include <string>
#include <vector>

namespace Veldane::Core {

// Runs a program from its argument vector, never through a shell, so no word of it is ever read
// as shell syntax.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // The program's exit status (0: success), or -1 when it could not be started, was killed or
    // outran `timeoutSeconds`; what it printed (both streams, cut at a few kilobytes) in `output`.
    virtual int Run(const std::vector<std::string>& argv, std::string* output, int timeoutSeconds = 10) = 0;

    // The one that really runs programs (argv[0] is an absolute path; the environment is kept).
    static CommandRunner& System();
};

}  // namespace Veldane::Core
