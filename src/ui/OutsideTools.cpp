/*
 * Builds argument vectors for outside programs and starts them detached through the platform
 * layer. splitCommandWords feeds compareToolArguments, which runCompareTool uses; the other
 * builders go straight to startDetached.
 */
#include "ui/OutsideTools.h"

#include "platform/Process.h"

namespace qvx {

namespace {

constexpr std::string_view kMarker = "%1";

}  // namespace

// A quote toggles quoting and counts as word content, so `""` yields an empty word and `a"b c"d`
// yields the single word "ab cd"; an unclosed quote runs to the end of the text.
std::vector<std::string> splitCommandWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : command) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> compareToolArguments(const std::string& tool, const std::string& currentFile,
                                              const std::string& oldFile) {
  std::vector<std::string> words = splitCommandWords(tool);
  if (words.empty()) return words;
  bool marked = false;
  for (std::string& word : words) {
    std::string replaced;
    std::size_t from = 0;
    // Copies the text before each "%1" and then the current file: with tool `kdiff3 -o %1.out` and
    // file a.c, the last word becomes "a.c.out".
    for (std::size_t at = word.find(kMarker); at != std::string::npos; at = word.find(kMarker, from)) {
      replaced.append(word, from, at - from).append(currentFile);
      from = at + kMarker.size();
      marked = true;
    }
    word = replaced.append(word, from);
  }
  // With no marker at all, tool `meld`, current a.c and old b.c give ["meld", "a.c", "b.c"].
  if (!marked) words.push_back(currentFile);
  words.push_back(oldFile);
  return words;
}

std::string detectCompareTool() {
  for (const char* tool : {"kdiff3", "meld"}) {
    std::string path = findOnPath(tool);
    if (!path.empty()) return path;
  }
  return {};
}

std::vector<std::string> helpViewerArguments(const std::string& programFolder, const std::string& page) {
  return {programFolder + "vistrel", "/U:" + programFolder + "Help/" + page};
}

std::vector<std::string> configEditorArguments(const std::string& programFolder, const std::string& settingsFolder,
                                               long long notifyId) {
  return {programFolder + "setwright", "/HIDEUNTEMPLATED", "/INI:" + settingsFolder + "Default.ini",
          "/ITP:" + programFolder + "settings.itp", "/NOTIFY:" + std::to_string(notifyId)};
}

// An empty path returns false before anything is started; openInTextEditor does the same.
bool openPath(const std::string& path) { return !path.empty() && openWithDesktop(path); }

bool openInTextEditor(const std::string& path) { return !path.empty() && startDetached({"xdg-open", path}); }

void runCompareTool(const std::string& tool, const std::string& currentFile, const std::string& oldFile) {
  const std::vector<std::string> arguments = compareToolArguments(tool, currentFile, oldFile);
  // An empty tool yields no arguments, so nothing is started.
  if (!arguments.empty()) startDetached(arguments);
}

bool startConfigEditor(const std::string& programFolder, const std::string& settingsFolder, long long notifyId) {
  return startDetached(configEditorArguments(programFolder, settingsFolder, notifyId), programFolder);
}

void showHelpPage(const std::string& programFolder, const std::string& page) {
  startDetached(helpViewerArguments(programFolder, page));
}

}  // namespace qvx
