/*
 * These tests check that each curve type chooses its own pen colour, line style, curve style and
 * symbol, with type 6 drawing filled point symbols instead of a line. They also cover how both
 * setColor overloads change only the colour, and that a copied curve keeps its own samples. For
 * HistogramCurve they check bins that are half-open at their maximum, the bounding rectangle that
 * follows each new set of counts, and the bins dropped when fewer counts than bins are given.
 */
#include "curve.h"

#include "histogramcurve.h"

#include <gtest/gtest.h>
#include <qwt_symbol.h>

TEST(Curve, EachTypeHasItsLook) {
    struct Case {
        CurveType_t type;
        QColor color;
        Qt::PenStyle line;
        QwtPlotCurve::CurveStyle style;
        bool symbol;
    };
    // Only type 6 has a symbol and no line, and types 0 and 3 look the same.
    const Case cases[] = {
        {0, Qt::blue, Qt::SolidLine, QwtPlotCurve::Lines, false},
        {1, Qt::darkGray, Qt::SolidLine, QwtPlotCurve::Lines, false},
        {2, Qt::red, Qt::DashLine, QwtPlotCurve::Lines, false},
        {3, Qt::blue, Qt::SolidLine, QwtPlotCurve::Lines, false},
        {4, Qt::blue, Qt::DotLine, QwtPlotCurve::Lines, false},
        {5, Qt::blue, Qt::DashLine, QwtPlotCurve::Lines, false},
        {6, Qt::blue, Qt::SolidLine, QwtPlotCurve::NoCurve, true},
    };
    for (const Case& c : cases) {
        Curve curve(c.type, 2.0);
        EXPECT_EQ(curve.getCurveType(), c.type);
        EXPECT_EQ(curve.getColor(), c.color) << c.type;
        EXPECT_EQ(curve.pen().color(), c.color) << c.type;
        EXPECT_EQ(curve.pen().style(), c.line) << c.type;
        // The size passed to the constructor becomes the pen width for every type.
        EXPECT_DOUBLE_EQ(curve.pen().widthF(), 2.0) << c.type;
        EXPECT_DOUBLE_EQ(curve.getSize(), 2.0) << c.type;
        EXPECT_EQ(curve.style(), c.style) << c.type;
        EXPECT_EQ(curve.symbol() != nullptr, c.symbol) << c.type;
    }
    // A type outside the table falls back to blue with the default QwtPlotCurve pen and no symbol.
    Curve other(17, 2.0);
    EXPECT_EQ(other.getColor(), QColor(Qt::blue));
    EXPECT_EQ(other.pen(), QwtPlotCurve().pen());
    EXPECT_EQ(other.symbol(), nullptr);
}

TEST(Curve, PointCloudIsNinePixelFilledCircles) {
    Curve curve(6, 1.0);
    const QwtSymbol* symbol = curve.symbol();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->style(), QwtSymbol::Ellipse);
    EXPECT_EQ(symbol->size(), QSize(9, 9));
    EXPECT_DOUBLE_EQ(symbol->pen().widthF(), 3.0);
    EXPECT_EQ(symbol->pen().color(), QColor(Qt::blue));
    EXPECT_EQ(symbol->brush().style(), Qt::SolidPattern);
    EXPECT_EQ(symbol->brush().color(), QColor(Qt::blue));

    // Recolouring changes the symbol's pen and brush together but keeps its 3-pixel pen width.
    curve.setColor(QColor(Qt::green));
    symbol = curve.symbol();
    EXPECT_EQ(symbol->pen().color(), QColor(Qt::green));
    EXPECT_DOUBLE_EQ(symbol->pen().widthF(), 3.0);
    EXPECT_EQ(symbol->brush().color(), QColor(Qt::green));
    EXPECT_EQ(curve.getColor(), QColor(Qt::green));
}

TEST(Curve, SetColorByTypeKeepsTheLine) {
    Curve curve(0, 1.5);
    // Setting the colour by type takes only that type's colour: the pen stays solid at width 1.5
    // instead of taking type 2's dashes.
    curve.setColor(CurveType_t(2));
    EXPECT_EQ(curve.pen().color(), QColor(Qt::red));
    EXPECT_EQ(curve.pen().style(), Qt::SolidLine);
    EXPECT_DOUBLE_EQ(curve.pen().widthF(), 1.5);
    curve.setColor(CurveType_t(1));
    EXPECT_EQ(curve.getColor(), QColor(Qt::darkGray));
    // An unknown type gives blue here too.
    curve.setColor(CurveType_t(9));
    EXPECT_EQ(curve.getColor(), QColor(Qt::blue));
}

TEST(Curve, ACopyKeepsItsPointsWhenTheOriginalChanges) {
    Curve original(5, 3.0);
    original.setSamples(QVector<QPointF>{{0, 1}, {1, 4}, {2, 9}});
    const Curve copy(original);
    // Replacing the original's samples after the copy leaves the copy with its three points.
    original.setSamples(QVector<QPointF>{{7, 7}});
    EXPECT_EQ(copy.getCurveType(), 5);
    EXPECT_DOUBLE_EQ(copy.getSize(), 3.0);
    EXPECT_EQ(copy.pen().style(), Qt::DashLine);
    ASSERT_EQ(copy.dataSize(), 3u);
    EXPECT_EQ(copy.sample(0), QPointF(0, 1));
    EXPECT_EQ(copy.sample(2), QPointF(2, 9));
}

TEST(HistogramCurve, BinsHoldTheirMinimumAndNotTheirMaximum) {
    HistogramCurve hist;
    EXPECT_EQ(hist.style(), QwtPlotHistogram::Outline);
    EXPECT_EQ(hist.brush().color(), QColor(Qt::blue));
    EXPECT_EQ(hist.pen().widthF(), 0.0);
    EXPECT_EQ(hist.dataSize(), 0u);

    // Bin i spans from start + i * width to start + (i + 1) * width. From -1.5 with width 1.0,
    // that gives [-1.5, -0.5), [-0.5, 0.5) and [0.5, 1.5).
    hist.drawHist(3, -1.5, 1.0, {4, 0, 7});
    struct Bin {
        double min, max, value;
    };
    const Bin bins[] = {{-1.5, -0.5, 4}, {-0.5, 0.5, 0}, {0.5, 1.5, 7}};
    ASSERT_EQ(hist.dataSize(), 3u);
    for (int i = 0; i < 3; i++) {
        const QwtIntervalSample s = hist.sample(i);
        EXPECT_DOUBLE_EQ(s.interval.minValue(), bins[i].min) << i;
        EXPECT_DOUBLE_EQ(s.interval.maxValue(), bins[i].max) << i;
        EXPECT_EQ(s.interval.borderFlags(), QwtInterval::ExcludeMaximum) << i;
        EXPECT_TRUE(s.interval.contains(bins[i].min)) << i;
        EXPECT_FALSE(s.interval.contains(bins[i].max)) << i;
        EXPECT_DOUBLE_EQ(s.value, bins[i].value) << i;
    }
    // The rectangle covers x from -1.5 over three bins of width 1, and y from the smallest count,
    // 0, to the largest, 7.
    EXPECT_EQ(hist.data()->boundingRect(), QRectF(-1.5, 0.0, 3.0, 7.0));

    // New counts replace the old bins and their bounding rectangle.
    hist.drawHist(2, 0.0, 2.0, {1, 2});
    ASSERT_EQ(hist.dataSize(), 2u);
    // For counts 1 and 2, the y range starts at 1, not at 0: it runs from the smallest count to
    // the largest.
    EXPECT_EQ(hist.data()->boundingRect(), QRectF(0.0, 1.0, 4.0, 1.0));

    // Zero bins draw nothing, even though a count is supplied.
    hist.drawHist(0, 0.0, 1.0, {5});
    EXPECT_EQ(hist.dataSize(), 0u);
}

TEST(HistogramCurve, FewerCountsThanBinsDrawOnlyTheCountedBins) {
    HistogramCurve hist;
    // Five bins with two counts give only two samples, and a negative bin count gives none.
    hist.drawHist(5, 0.0, 1.0, {3, 4});
    EXPECT_EQ(hist.dataSize(), 2u);
    hist.drawHist(-2, 0.0, 1.0, {3, 4});
    EXPECT_EQ(hist.dataSize(), 0u);
}

TEST(HistogramCurve, NeverDrawnStillFreesItsData) {
    // LeakSanitizer reports the series data if it outlives the histogram.
    auto* hist = new HistogramCurve();
    delete hist;
    SUCCEED();
}
