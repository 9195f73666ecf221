// The window as a loadable module: quorvex loads it only when a window is wanted, so a hidden
// run does not load Qt and its libraries at all.
#include "app/CommandLine.h"
#include "ui/WindowApp.h"

extern "C" __attribute__((visibility("default"))) int quorvexRunWindow(const qvx::CommandLine* commandLine,
                                                                         int argc, char** argv) {
  return qvx::runWindow(*commandLine, argc, argv);
}
