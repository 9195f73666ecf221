#pragma once
/// The program with its window: the Qt application and the main window around the run controller.

namespace qvx {

struct CommandLine;

/// Runs the window until it closes; returns the program's exit status.
int runWindow(const CommandLine& commandLine, int argc, char** argv);

}  // namespace qvx
