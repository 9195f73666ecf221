/*
 * Reads and writes the viewer's settings file and picks the folder it lives in. IniLines holds the
 * file as raw lines. value and set locate a key through find, which tracks the current section
 * header by header, and save writes every line back, so untouched keys keep their text and order.
 * readViewerSettings turns values into ViewerSettings, with positions going through positionValue
 * and parseSettingsInteger. writeWindowPosition loads the file, sets the position keys and saves
 * it.
 */
#include "viewer/ViewerSettings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "viewer/ViewerCommandLine.h"
#include "viewer/ViewerText.h"

namespace qvx {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Trailing '\r' is dropped as well, because getline keeps it on lines that end in CRLF.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

/// The lines of a settings file, kept as they stand so that writing changes only what it sets.
class IniLines {
 public:
  // Opened in binary mode, so lines keep any '\r' and save writes them back as read; false only
  // when the file cannot be opened.
  bool load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) m_lines.push_back(line);
    return true;
  }

  /// The section a line opens, or nothing when it opens none.
  static std::optional<std::string_view> sectionOf(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The name is what lies between '[' and the first ']', trimmed; text after ']' is ignored, and
    // "[]" gives an empty name.
    return trim(line.substr(1, close - 1));
  }

  /// Index of the line holding key in section, or -1.
  long find(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
      // Each header switches inSection on or off, so a section named twice is searched in each of
      // its parts, and only the first matching key is returned.
      if (auto name = sectionOf(m_lines[i])) {
        inSection = equalNoCase(*name, section);
        continue;
      }
      if (!inSection) continue;
      const std::string_view line = m_lines[i];
      const auto equals = line.find('=');
      // A line without '=' never matches; keys compare without regard to case or surrounding
      // blanks.
      if (equals != std::string_view::npos && equalNoCase(trim(line.substr(0, equals)), key)) {
        return static_cast<long>(i);
      }
    }
    return -1;
  }

  std::optional<std::string> value(std::string_view section, std::string_view key) const {
    const long i = find(section, key);
    if (i < 0) return std::nullopt;
    const std::string_view line = m_lines[static_cast<std::size_t>(i)];
    // find only returns a line containing '='. One pair of enclosing double quotes is removed, so
    // BkColor = "0x707070" gives 0x707070.
    std::string_view text = trim(line.substr(line.find('=') + 1));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
  }

  void set(std::string_view section, std::string_view key, const std::string& text) {
    const std::string line = std::string(key) + "=" + text;
    // An existing key keeps its place and only its line is rewritten, as key=text with the key
    // spelled as given here.
    if (const long i = find(section, key); i >= 0) {
      m_lines[static_cast<std::size_t>(i)] = line;
      return;
    }
    // After the last non-blank line of the section, or in a new section at the end.
    long sectionEnd = -1;
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
      if (auto name = sectionOf(m_lines[i])) {
        inSection = equalNoCase(*name, section);
        if (inSection) sectionEnd = static_cast<long>(i);
        continue;
      }
      // Blank lines at a section's end are passed over, so the new key goes before them; for a
      // section named twice, it follows the last non-blank line of the last part.
      if (inSection && !trim(m_lines[i]).empty()) sectionEnd = static_cast<long>(i);
    }
    if (sectionEnd < 0) {
      m_lines.push_back("[" + std::string(section) + "]");
      m_lines.push_back(line);
      return;
    }
    m_lines.insert(m_lines.begin() + sectionEnd + 1, line);
  }

  bool save(const std::string& path) const {
    // Writing beside the file and renaming over it leaves the previous file in place when writing
    // fails; the temporary is removed on either failure.
    const std::string temporary = path + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) return false;
      for (const std::string& line : m_lines) out << line << '\n';
      out.flush();
      if (!out) {
        std::remove(temporary.c_str());
        return false;
      }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
      std::remove(temporary.c_str());
      return false;
    }
    return true;
  }

 private:
  std::vector<std::string> m_lines;
};

/// A position value: decimal with an optional minus sign, or hexadecimal after "0x" or "#".
std::optional<int> positionValue(const IniLines& ini, std::string_view key) {
  const auto text = ini.value(kViewerSettingsSection, key);
  if (!text) return std::nullopt;
  std::string_view digits = trim(*text);
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  const auto value = parseSettingsInteger(digits);
  if (!value) return std::nullopt;
  // Stored as 32 bits: a large unsigned value reads back as the negative number it encodes.
  const auto bits = negative ? 0u - *value : *value;
  return static_cast<int>(static_cast<std::int32_t>(bits));
}

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

ViewerSettings readViewerSettings(const std::string& iniPath) {
  ViewerSettings settings;
  IniLines ini;
  if (!ini.load(iniPath)) return settings;
  if (auto title = ini.value(kViewerSettingsSection, "AppTitle"); title && !title->empty()) {
    settings.appTitle = cutToCharacters(*title, kViewerTitleMax);
  }
  if (auto home = ini.value(kViewerSettingsSection, "HomePage")) {
    settings.homePage = cutToCharacters(*home, kViewerHomePageMax);
  }
  if (auto color = ini.value(kViewerSettingsSection, "BkColor")) {
    // Only the low 24 bits are kept: "0xFF112233" gives 0x112233.
    if (auto value = parseSettingsInteger(*color)) settings.bkColor = *value & 0xFFFFFFu;
  }
  const auto x = positionValue(ini, "Main_WinX");
  const auto y = positionValue(ini, "Main_WinY");
  const auto w = positionValue(ini, "Main_WinW");
  const auto h = positionValue(ini, "Main_WinH");
  const auto show = positionValue(ini, "Main_WinShow");
  // One missing or unreadable key leaves position empty rather than mixing saved and default
  // values.
  if (x && y && w && h && show) settings.position = WindowPosition{*x, *y, *w, *h, *show};
  return settings;
}

bool writeWindowPosition(const std::string& iniPath, const SavedWindowPosition& saved) {
  IniLines ini;
  // With no lines loaded, each set appends; the first set creates the section at the end.
  ini.load(iniPath);  // a missing file starts empty
  if (saved.place) {
    ini.set(kViewerSettingsSection, "Main_WinX", std::to_string(saved.place->x));
    ini.set(kViewerSettingsSection, "Main_WinY", std::to_string(saved.place->y));
    ini.set(kViewerSettingsSection, "Main_WinW", std::to_string(saved.place->width));
    ini.set(kViewerSettingsSection, "Main_WinH", std::to_string(saved.place->height));
  }
  ini.set(kViewerSettingsSection, "Main_WinShow", std::to_string(saved.show));
  return ini.save(iniPath);
}

std::string viewerSettingsFolder(const std::string& programFolder, bool programFolderWritable,
                                 const std::string& xdgConfigHome, const std::string& home) {
  if (programFolderWritable) return withSlash(programFolder);
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
  if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/') return withSlash(xdgConfigHome) + "quorvex/";
  return withSlash(home) + ".config/quorvex/";
}

std::string viewerSettingsPath(const std::string& programFolder) {
  const auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  const bool writable = !programFolder.empty() && ::access(programFolder.c_str(), W_OK) == 0;
  const std::string folder = viewerSettingsFolder(programFolder, writable, env("XDG_CONFIG_HOME"), env("HOME"));
  if (!writable) {
    std::error_code error;
    // The error is kept in error rather than thrown; a folder that cannot be made shows up later
    // as defaults on reading and false on writing.
    std::filesystem::create_directories(folder, error);
  }
  return folder + kViewerSettingsFile;
}

}  // namespace qvx
