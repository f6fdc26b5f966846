/*
 * Checks that CurveData reports a negative-width bounding rectangle while empty, takes it from the
 * ten points first present (x 0 to 0.9, y -3 to 6), and keeps it after an eleventh, far-off point
 * is stored.
 */
#include <gtest/gtest.h>

#include "curvedata.h"

TEST(CurveData, BoundingRectKeepsItsFirstValueWhilePointsAreAppended) {
    CurveData data(8192);
    EXPECT_LT(data.boundingRect().width(), 0.0); // nothing to bound yet: asked again later
    for (int i = 0; i < 10; i++) {
        data.append(QPointF(i * 0.1, i - 3.0));
    }
    const QRectF first = data.boundingRect();
    EXPECT_DOUBLE_EQ(first.left(), 0.0);
    EXPECT_DOUBLE_EQ(first.right(), 0.9);
    EXPECT_DOUBLE_EQ(first.top(), -3.0);
    EXPECT_DOUBLE_EQ(first.bottom(), 6.0);
    data.append(QPointF(5.0, 100.0));
    EXPECT_EQ(data.boundingRect(), first);
    ASSERT_EQ(data.size(), 11u);
    EXPECT_EQ(data.sample(10), QPointF(5.0, 100.0));
}
