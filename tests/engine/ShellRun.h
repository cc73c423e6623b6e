#pragma once
#include <string>

namespace Veldane::Testing {

struct ShellRun {
    bool exited = false;  // false: killed by a signal, or not run at all
    int exitCode = -1;    // -1 unless it exited
    std::string output;   // its standard output (redirect standard error into it in the command)
};

// Runs `command` through the shell and waits for it.
ShellRun RunShell(const std::string& command);

}  // namespace Veldane::Testing
