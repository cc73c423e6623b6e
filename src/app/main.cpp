/*
 * Passes the process arguments to RunCommandLine and exits with its result.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) { return Veldane::App::RunCommandLine(argc, argv); }
