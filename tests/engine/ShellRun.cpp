/*
 * Runs a command through popen, collects its output until end of file, then reads the status from
 * pclose; if popen fails, the result keeps its defaults.
 */
#include "engine/ShellRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace Veldane::Testing {

ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exited = status != -1 && WIFEXITED(status);
    if (run.exited) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace Veldane::Testing
