#include "viewer/WindowPosition.h"

#include <cstdint>

namespace qvx {
namespace {

/// A coordinate outside [0, limit): a negative one compares as a huge unsigned value.
bool offScreen(int coordinate, int limit) {
  return static_cast<std::uint32_t>(coordinate) >= static_cast<std::uint32_t>(limit);
}

}  // namespace

WindowPosition restoreWindowPosition(const WindowPosition& saved, int screenWidth, int screenHeight) {
  WindowPosition place = saved;
  if (offScreen(place.x, screenWidth)) place.x = 5;
  if (offScreen(place.y, screenHeight)) place.y = 5;
  if (static_cast<long long>(place.x) + place.width > screenWidth) place.width = screenWidth - place.x;
  if (static_cast<long long>(place.y) + place.height > screenHeight) place.height = screenHeight - place.y;
  if (place.show == kShowDefault) place.show = kShowPlain;
  return place;
}

SavedWindowPosition windowPositionToSave(const WindowPosition& current) {
  SavedWindowPosition saved;
  saved.show = current.show;
  if (current.show != kShowMaximized && current.show != kShowMinimized) saved.place = current;
  return saved;
}

ShowMode showModeOf(int showState) {
  switch (showState) {
    case kShowMaximized:
      return ShowMode::Maximized;
    case kShowMinimizedActive:
    case kShowMinimized:
    case 7:   // minimised without activation
    case 11:  // forced minimised
      return ShowMode::Minimized;
    default:
      // Hidden (0) is shown normally too: a viewer that reopened hidden could not be reached.
      return ShowMode::Normal;
  }
}

}  // namespace qvx
