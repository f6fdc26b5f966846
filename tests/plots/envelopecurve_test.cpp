#include "envelopecurve.h"

#include <gtest/gtest.h>
#include <qwt_point_data.h>
#include <qwt_scale_map.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

constexpr int Points = 8192;
constexpr int Height = 200;

// A live screen: a noisy square wave with one-point spikes and a flat stretch.
struct Screen {
    std::vector<double> x = std::vector<double>(Points);
    std::vector<double> y = std::vector<double>(Points);
    Screen() {
        unsigned int seed = 12345;
        for (int i = 0; i < Points; i++) {
            seed = seed * 1103515245u + 12345u;
            x[i] = i * 1e-4;
            y[i] = ((i / 700) % 2 == 0 ? -50.0 : 50.0) + ((seed >> 16) % 100) / 10.0;
            if (i > 6000 && i < 6400) {
                y[i] = 10.0;
            }
        }
        y[1234] = 95.0;
        y[4321] = -95.0;
        y[Points - 1] = 90.0;
    }
};

QImage draw(const QwtPlotCurve& curve, int width, double x0, double x1, bool antialiased = false) {
    QImage image(width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QwtScaleMap xMap;
    xMap.setPaintInterval(0, width);
    xMap.setScaleInterval(x0, x1);
    QwtScaleMap yMap;
    yMap.setPaintInterval(Height, 0);
    yMap.setScaleInterval(-100.0, 100.0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    curve.draw(&painter, xMap, yMap, QRectF(0, 0, width, Height));
    return image;
}

// The lit pixels of each column of a picture: the topmost and bottommost row, -1 when none.
struct ColumnSpan {
    int top = -1;
    int bottom = -1;
};

std::vector<ColumnSpan> columnSpans(const QImage& image) {
    std::vector<ColumnSpan> spans(image.width());
    for (int x = 0; x < image.width(); x++) {
        for (int y = 0; y < image.height(); y++) {
            if (image.pixel(x, y) != QColor(Qt::white).rgb()) {
                spans[x].top = spans[x].top < 0 ? y : spans[x].top;
                spans[x].bottom = y;
            }
        }
    }
    return spans;
}

int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); y++) {
        for (int x = 0; x < a.width(); x++) {
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return n;
}

int litPixels(const QImage& image) {
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return differingPixels(image, white);
}

} // namespace

// The envelope draws the picture of the full line: each column lit over the same rows
// (every spike and the flat stretch kept) give or take the pixel or two that the pen's
// joins and caps add where the full line turns back (it turns back more often), at widths of many points per column and of
// fewer, zoomed in with points beyond both edges; an antialiased painter gets every point.
TEST(EnvelopeCurve, DrawsThePictureOfEveryPoint) {
    const Screen screen;
    struct Case {
        int width;
        double x0, x1;
        bool antialiased;
    };
    const Case cases[] = {
        {300, 0.0, 0.8192, false}, {801, 0.0, 0.8192, false}, {5000, 0.0, 0.8192, false},
        {400, 0.1, 0.2, false},    {400, 0.2, 0.21, false},   {400, -0.3, 0.5, false},
        {350, 0.0, 0.8192, true},
    };
    for (const Case& c : cases) {
        Curve full(0, 1.0);
        full.setRawSamples(screen.x.data(), screen.y.data(), Points);
        EnvelopeCurve envelope(0, 1.0);
        envelope.setRawSamples(screen.x.data(), screen.y.data(), Points);
        const QImage expected = draw(full, c.width, c.x0, c.x1, c.antialiased);
        const QImage drawn = draw(envelope, c.width, c.x0, c.x1, c.antialiased);
        const std::vector<ColumnSpan> expectedSpans = columnSpans(expected);
        const std::vector<ColumnSpan> drawnSpans = columnSpans(drawn);
        for (int x = 0; x < c.width; x++) {
            ASSERT_EQ(drawnSpans[x].top < 0, expectedSpans[x].top < 0) << c.width << " px, column " << x;
            ASSERT_NEAR(drawnSpans[x].top, expectedSpans[x].top, 2) << c.width << " px, column " << x;
            ASSERT_NEAR(drawnSpans[x].bottom, expectedSpans[x].bottom, 2) << c.width << " px, column " << x;
        }
        EXPECT_LE(differingPixels(drawn, expected), litPixels(expected) / 100) << c.width << " px";
        if (c.antialiased) {
            EXPECT_EQ(differingPixels(drawn, expected), 0) << c.width;
        }
    }
}

TEST(EnvelopeCurve, KeepsAtMostFourPointsPerColumnInTheirOrder) {
    const Screen screen;
    QwtCPointerData data(screen.x.data(), screen.y.data(), Points);
    QwtScaleMap xMap;
    xMap.setPaintInterval(0, 300);
    xMap.setScaleInterval(0.0, 0.8192);
    QwtScaleMap yMap;
    yMap.setPaintInterval(Height, 0);
    yMap.setScaleInterval(-100.0, 100.0);
    const QPolygonF line = columnEnvelope(xMap, yMap, data, 0, Points - 1);
    EXPECT_LE(line.size(), 4 * 301);
    EXPECT_GE(line.size(), 2 * 300);
    for (int i = 1; i < line.size(); i++) {
        ASSERT_GE(line[i].x(), line[i - 1].x()) << i;
    }
    const auto hasY = [&line](double value) {
        return std::any_of(line.begin(), line.end(), [value](const QPointF& p) { return p.y() == value; });
    };
    EXPECT_TRUE(hasY(std::floor(yMap.transform(95.0) + 0.5)));
    EXPECT_TRUE(hasY(std::floor(yMap.transform(-95.0) + 0.5)));
    EXPECT_EQ(line.last().y(), std::floor(yMap.transform(90.0) + 0.5));
    EXPECT_TRUE(columnEnvelope(xMap, yMap, data, 5, 4).isEmpty());
}
