/*
 * Turns the program arguments into a CommandLine record, accepting both classic slash switches and
 * their long spellings. Values of long options are taken from the next argument, while classic
 * values follow "X:" in the same argument and pass through UnquoteSwitchValue. Parsing stops at
 * the first bad argument and keeps the reason in the error field. Once all arguments are read, the
 * hidden switch also turns on unattended, no-charts and exit-when-done. ApplyFolderValue turns a
 * folder value into the form with a trailing slash, and CommandLineUsage gives the help text.
 */
#include "app/CommandLine.h"

#include <cstring>

namespace qvx {

namespace {

// The highest value --jobs accepts.
constexpr int kMaxJobs = 64;

// When `s` is shorter than the prefix, compare looks at all of `s`, which cannot equal the longer
// prefix, so the result is false.
bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Skips the opening quote at index 0 and returns everything up to the next matching quote,
// dropping any text after it. With no closing quote it returns the rest: "\"my dir\"x" gives "my
// dir", and "\"abc" gives "abc".
std::string readTo(const std::string& s, char quote) {
  const size_t end = s.find(quote, 1);
  return s.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

}  // namespace

std::string UnquoteSwitchValue(const std::string& raw) {
  std::string value = raw;
  // The double-quote pass runs before the single-quote pass, so "\"'a b'\"" first becomes "'a b'"
  // and then "a b".
  if (!value.empty() && value[0] == '"') value = readTo(value, '"');
  if (!value.empty() && value[0] == '\'') value = readTo(value, '\'');
  return value;
}

// For example, "" empties the folder, "/" keeps it, "src" becomes "src/", and "src/" stays "src/".
void ApplyFolderValue(const std::string& value, std::string& folder) {
  if (value.empty()) {
    folder.clear();
    return;
  }
  if (value == "/") return;
  folder = value;
  if (folder.back() != '/') folder += '/';
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // Consumes the next argument by advancing the caller's index. At the end of the list it sets the
  // error instead, which ends the loop through its condition.
  auto needValue = [&](size_t& i, const char* option) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      cl.error = std::string("option ") + option + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--project") {
      if (auto v = needValue(i, "--project")) cl.projectFolder = *v;
    } else if (a == "--old") {
      if (auto v = needValue(i, "--old")) {
        cl.oldFolder = *v;
        cl.differential = true;
      }
    } else if (a == "--profile") {
      if (auto v = needValue(i, "--profile")) cl.profile = *v;
    } else if (a == "--jobs") {
      if (auto v = needValue(i, "--jobs")) {
        // Allowing only one or two digits means stoi can neither throw nor overflow. "08" gives 8,
        // while "", "-1" and "100" become 0 and fail the range check.
        const bool digits = !v->empty() && v->size() <= 2 && v->find_first_not_of("0123456789") == std::string::npos;
        cl.jobs = digits ? std::stoi(*v) : 0;
        if (cl.jobs < 1 || cl.jobs > kMaxJobs) cl.error = "--jobs needs a number from 1 to " + std::to_string(kMaxJobs);
      }
    } else if (a == "--differential") {
      cl.differential = true;
    } else if (a == "--hidden") {
      cl.hidden = true;
    } else if (a == "--quiet") {
      cl.unattended = true;
    } else if (a == "--exit") {
      cl.exitWhenDone = true;
    } else if (a == "--analyze") {
      cl.analyze = true;
    } else if (a == "--no-charts" || startsWith(a, "/NOFLASH")) {
      cl.noCharts = true;
    } else if (startsWith(a, "/S:")) {
      // Only the text after "/S:" is unquoted. The same applies to "/P:" and "/D:" below.
      cl.profile = UnquoteSwitchValue(a.substr(3));
    } else if (startsWith(a, "/P:")) {
      cl.projectFolder = UnquoteSwitchValue(a.substr(3));
    } else if (startsWith(a, "/D")) {
      // "/D" alone, or "/D:dir", which names the old version and also turns the mode on.
      cl.differential = true;
      if (startsWith(a, "/D:")) cl.oldFolder = UnquoteSwitchValue(a.substr(3));
    } else if (startsWith(a, "/X")) {
      cl.exitWhenDone = true;
    } else if (startsWith(a, "/Q")) {
      cl.unattended = true;
    } else if (startsWith(a, "/A")) {
      cl.analyze = true;
    } else if (startsWith(a, "/H")) {
      cl.hidden = true;
    } else {
      cl.error = "unknown argument '" + a + "'";
    }
  }
  // Applied after the loop, so "/H" overrides the other switches wherever it stands among the
  // arguments.
  if (cl.hidden) {
    cl.unattended = true;
    cl.noCharts = true;
    cl.exitWhenDone = true;
  }
  return cl;
}

const char* CommandLineUsage() {
  return "Usage: quorvex [switches]\n"
         "\n"
         "  /P:dir   --project DIR     the project folder (its current version)\n"
         "  /D:dir   --old DIR         the folder of an older version; turns on differential mode\n"
         "  /D       --differential    differential mode; without an old folder it compares with\n"
         "                             the automatic backup .Previous of the last run\n"
         "  /S:name  --profile NAME    load a settings profile\n"
         "  /A       --analyze         start the analysis at once\n"
         "  /Q       --quiet           unattended: notes go to the log, questions take defaults\n"
         "  /X       --exit            leave the program when the analysis ends\n"
         "  /H       --hidden          analyse without a window, print the summary, then exit\n"
         "  /NOFLASH --no-charts       show no chart controls\n"
         "           --jobs N          analyse N files at once (default: one per processor)\n"
         "           --help            show this text\n"
         "           --version         show the program version\n"
         "\n"
         "Exit status of a hidden run: 0 analysis and every report done, 1 the analysis failed or\n"
         "was refused, 2 only some reports failed, 64 a bad command line.\n";
}

}  // namespace qvx
