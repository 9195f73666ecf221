// quorvex: sizes a software project from its source code.
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kCaption = "Quorvex Pro v2.10";

constexpr const char* kUsage =
    "Usage: quorvex [switches]\n"
    "\n"
    "  /P:dir, --project DIR     project folder (the current version)\n"
    "  /D:dir, --old DIR         folder of the old version (turns on differential mode)\n"
    "  /D, --differential        differential mode (against the automatic backup when no old folder)\n"
    "  /S:name, --profile NAME   settings profile to load\n"
    "  /A, --analyze             start the analysis at once\n"
    "  /Q, --quiet               unattended: notes go to the log, questions take their defaults\n"
    "  /X, --exit                leave the program when the analysis is done\n"
    "  /H, --hidden              run the analysis without a window, then exit\n"
    "  /NOFLASH                  show no chart controls\n"
    "      --help                show this text\n"
    "      --version             show the program version\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", kCaption);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("%s\n\n%s", kCaption, kUsage);
      return 0;
    }
  }
  std::fprintf(stderr, "%s: the analysis is not available yet; try --help\n", kCaption);
  return 64;
}
