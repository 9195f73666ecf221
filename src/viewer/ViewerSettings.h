#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "viewer/WindowPosition.h"

namespace qvx {

/// Name of the viewer's settings file and of its one section.
inline constexpr const char* kViewerSettingsFile = "Vistrel.ini";
inline constexpr const char* kViewerSettingsSection = "ApplicationSettings";
/// Background colour when none is set, as 0xRRGGBB.
inline constexpr std::uint32_t kViewerDefaultBkColor = 0x707070;
/// Longest window title and home page kept from the settings file.
inline constexpr std::size_t kViewerTitleMax = 299;
inline constexpr std::size_t kViewerHomePageMax = 999;

/// The viewer's settings as read at start.
struct ViewerSettings {
  std::string appTitle = "Vistrel";              ///< "AppTitle": caption and instance name
  std::string homePage;                          ///< "HomePage": page when the command line names none
  std::uint32_t bkColor = kViewerDefaultBkColor;  ///< "BkColor" as 0xRRGGBB
  std::optional<WindowPosition> position;        ///< only when all five position keys are present
};

/// Reads the settings file; a missing file, section or key gives the defaults. An empty
/// "AppTitle" keeps "Vistrel", since the title also names the running instance.
ViewerSettings readViewerSettings(const std::string& iniPath);

/// Writes "Main_WinX", "Main_WinY", "Main_WinW", "Main_WinH" (when the place is kept) and
/// "Main_WinShow" into the settings file, leaving every other line as it stands. The file is
/// written to a temporary file beside it and renamed over it. False when it cannot be written.
bool writeWindowPosition(const std::string& iniPath, const SavedWindowPosition& saved);

/// The folder of the settings file: the program's folder when it is writable, otherwise
/// "<xdgConfigHome>/quorvex", or "<home>/.config/quorvex" when xdgConfigHome is empty.
/// Every folder is returned with a trailing "/".
std::string viewerSettingsFolder(const std::string& programFolder, bool programFolderWritable,
                                 const std::string& xdgConfigHome, const std::string& home);

/// The settings file path for a program in programFolder, from the process environment; the
/// configuration folder is created when it is chosen and missing.
std::string viewerSettingsPath(const std::string& programFolder);

}  // namespace qvx
