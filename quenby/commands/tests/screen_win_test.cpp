/*
 * Checks how the edges of a work area turn into an origin and a size, what is used when the query
 * gives no answer, and that the live values agree with GetSystemMetrics.
 */
#include "quenby/commands/screen.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(WorkAreaFrom, IsTheAnsweredRectangleOrTheWholeScreen) {
    ScreenSize screen = {1280, 1024};
    // The edges become sizes: 1270 - 10 gives 1260 and 984 - 20 gives 964.
    WorkArea answered = WorkAreaFrom(1, 10, 20, 1270, 984, screen);
    EXPECT_EQ(10, answered.left);
    EXPECT_EQ(20, answered.top);
    EXPECT_EQ(1260, answered.width);
    EXPECT_EQ(964, answered.height);
    // With 0 as the first argument the same edges are ignored.
    WorkArea whole = WorkAreaFrom(0, 10, 20, 1270, 984, screen);
    EXPECT_EQ(0, whole.left);
    EXPECT_EQ(0, whole.top);
    EXPECT_EQ(1280, whole.width);
    EXPECT_EQ(1024, whole.height);
}

TEST(GetWorkArea, LiesWithinTheScreen) {
    ScreenSize screen = GetScreenSize();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height);
    WorkArea area = GetWorkArea();
    EXPECT_GE(area.left, 0);
    EXPECT_GE(area.top, 0);
    EXPECT_LE(area.left + area.width, screen.width);
    EXPECT_LE(area.top + area.height, screen.height);
}
