#pragma once

#include <optional>

namespace qvx {

/// Show states as the settings file stores them under "Main_WinShow".
enum WindowShowState : int {
  kShowHidden = 0,
  kShowNormal = 1,
  kShowMinimizedActive = 2,
  kShowMaximized = 3,
  kShowPlain = 5,
  kShowMinimized = 6,
  kShowDefault = 10,
};

/// A window's place on the screen and its show state, in screen pixels.
struct WindowPosition {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int show = kShowNormal;

  bool operator==(const WindowPosition&) const = default;
};

/// Where a saved window reopens on a screen of screenWidth x screenHeight pixels: an X at or past
/// the screen's width, or negative, becomes 5 (the same for Y with the height); a width reaching
/// past the right edge is cut to end there (the same for the height); show state 10 becomes 5.
WindowPosition restoreWindowPosition(const WindowPosition& saved, int screenWidth, int screenHeight);

/// What is saved at close: the place is kept only when the window is neither maximised (3) nor
/// minimised (6), so that reopening returns to the last normal place; the show state always.
struct SavedWindowPosition {
  std::optional<WindowPosition> place;  ///< x, y, width and height to write, when they are written
  int show = kShowNormal;
};
SavedWindowPosition windowPositionToSave(const WindowPosition& current);

/// The broad way a show state is shown.
enum class ShowMode { Normal, Maximized, Minimized };
ShowMode showModeOf(int showState);

}  // namespace qvx
