/*
 * Tests the rules for bringing a saved window back onto a 1280 by 900 screen, for deciding what to
 * save, and for turning a saved show value into a show mode. Placement cases are a parameterised
 * table, with one named test per row.
 */
#include "viewer/WindowPosition.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

// One row: the test name, the position as saved and the position expected after restoring.
struct RestoreCase {
  const char* name;
  WindowPosition saved;
  WindowPosition expected;
};

class RestoreWindowPosition : public ::testing::TestWithParam<RestoreCase> {};

// Screen of 1280 x 900 pixels.
TEST_P(RestoreWindowPosition, OnScreen) {
  // Every row is restored onto a 1280 by 900 screen.
  EXPECT_EQ(restoreWindowPosition(GetParam().saved, 1280, 900), GetParam().expected);
}

// An X or Y below 0, or at or past the screen's edge, becomes 5. The width is then cut to fit: at
// 1000 it becomes 1280 - 1000 = 280, and at the moved X of 5 it becomes 1275. A window ending
// exactly at the edge keeps its size. Show value 10 becomes 5, while 3 stays.
const RestoreCase kRestoreCases[] = {
    {"Unchanged", {100, 50, 800, 600, 1}, {100, 50, 800, 600, 1}},
    {"NegativeX", {-40, 50, 800, 600, 1}, {5, 50, 800, 600, 1}},
    {"NegativeY", {100, -1, 800, 600, 1}, {100, 5, 800, 600, 1}},
    {"XAtScreenWidth", {1280, 50, 200, 100, 1}, {5, 50, 200, 100, 1}},
    {"YPastScreenHeight", {100, 2000, 200, 100, 1}, {100, 5, 200, 100, 1}},
    {"WidthCutAtRightEdge", {1000, 50, 800, 600, 1}, {1000, 50, 280, 600, 1}},
    {"HeightCutAtBottom", {100, 700, 800, 600, 1}, {100, 700, 800, 200, 1}},
    {"WidthEndingAtEdgeKept", {480, 0, 800, 900, 1}, {480, 0, 800, 900, 1}},
    {"NegativeXThenWidthCut", {-200, 10, 1400, 500, 1}, {5, 10, 1275, 500, 1}},
    {"ShowDefaultBecomesShow", {10, 10, 300, 200, 10}, {10, 10, 300, 200, 5}},
    {"MaximisedKept", {10, 10, 300, 200, 3}, {10, 10, 300, 200, 3}},
};

// Instances are named from the row's name field.
INSTANTIATE_TEST_SUITE_P(Places, RestoreWindowPosition, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPositionToSave, PlaceOnlyWhenNeitherMaximisedNorMinimised) {
  // Only a normal window saves its rectangle.
  EXPECT_EQ(windowPositionToSave({1, 2, 3, 4, kShowNormal}).place, (WindowPosition{1, 2, 3, 4, kShowNormal}));
  for (int show : {kShowMaximized, kShowMinimized}) {
    const SavedWindowPosition saved = windowPositionToSave({1, 2, 3, 4, show});
    // Maximised and minimised windows save no rectangle but keep their show value.
    EXPECT_FALSE(saved.place) << show;
    EXPECT_EQ(saved.show, show);
  }
}

TEST(WindowShowMode, HiddenReopensVisible) {
  // Hidden and plain both come back as Normal, so a window is never restored hidden.
  EXPECT_EQ(showModeOf(kShowHidden), ShowMode::Normal);
  EXPECT_EQ(showModeOf(kShowMaximized), ShowMode::Maximized);
  EXPECT_EQ(showModeOf(kShowMinimized), ShowMode::Minimized);
  EXPECT_EQ(showModeOf(kShowPlain), ShowMode::Normal);
}

}  // namespace
}  // namespace qvx
