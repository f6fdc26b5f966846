// A restored place outside every screen comes onto the nearest one; a place that shows on a
// screen, even in part, stays.
#include <gtest/gtest.h>

#include "onscreenplace.h"

namespace {

const QList<QRect> TwoScreens = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};

TEST(OnScreenPlace, PlacesOffEveryScreenComeOntoTheNearest) {
    const struct {
        const char* name;
        QRect place;
        QRect expected;
    } cases[] = {
        {"on the first screen", QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)},
        {"partly on the second", QRect(2800, 900, 300, 200), QRect(2800, 900, 300, 200)},
        {"far right, beside the second", QRect(20000, 300, 300, 200), QRect(2580, 300, 300, 200)},
        {"below the first", QRect(200, 1500, 300, 200), QRect(200, 800, 300, 200)},
        {"above and left of all", QRect(-9000, -9000, 300, 200), QRect(0, 0, 300, 200)},
        {"larger than the screen", QRect(-5000, 100, 2000, 1200), QRect(0, 0, 1600, 1000)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(onScreenPlace(c.place, TwoScreens), c.expected) << c.name;
    }
}

TEST(OnScreenPlace, WithoutScreensThePlaceStays) {
    EXPECT_EQ(onScreenPlace(QRect(90000, 0, 10, 10), {}), QRect(90000, 0, 10, 10));
}

} // namespace
