// quorvex: sizes a software project from its source code.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {
constexpr const char* kCaption = "Quorvex Pro v2.10";
constexpr int kExitBadCommandLine = 64;
}  // namespace

int main(int argc, char** argv) {
  const qvx::CommandLine cl = qvx::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    std::fprintf(stderr, "quorvex: %s\n%s", cl.error.c_str(), qvx::CommandLineUsage());
    return kExitBadCommandLine;
  }
  if (cl.version) {
    std::printf("%s\n", kCaption);
    return 0;
  }
  if (cl.help) {
    std::printf("%s\n\n%s", kCaption, qvx::CommandLineUsage());
    return 0;
  }
  std::fprintf(stderr, "%s: the analysis is not available yet; try --help\n", kCaption);
  return 1;
}
