/*
 * Checks how ZoomPicker draws one-axis rubber bands and formats its tracker text on a plot canvas
 * that is shown on screen. OpenZoomPicker makes the protected mask and tracker methods public so
 * the test can call them. mouse() sends left-button events straight to the canvas, and a drag-rect
 * state machine turns the press and the move into an active pick. Each band then has its mask
 * checked at corners and centre, and its tracker text checked for one coordinate.
 */
#include "zoompicker.h"

#include "plottestsupport.h"

#include <qwt_picker_machine.h>

#include <QMouseEvent>

namespace {

// The constructors are inherited and two protected members are made public, so the picker behaves
// like a plain ZoomPicker.
class OpenZoomPicker : public ZoomPicker {
public:
    using ZoomPicker::ZoomPicker;
    using ZoomPicker::rubberBandMask;
    using ZoomPicker::trackerTextF;
};

void mouse(QWidget* canvas, QEvent::Type type, QPoint at) {
    // Press and move report the left button as held and release reports none, as in a real drag.
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the picker's state is already updated when
    // mouse() returns.
    QCoreApplication::sendEvent(canvas, &event);
}

} // namespace

TEST_F(PlotTest, OneAxisBandsSpanTheCanvasAndTrackTheZoomedCoordinate) {
    QwtPlot plot;
    plot.resize(400, 300);
    plot.show();
    QCoreApplication::processEvents();
    OpenZoomPicker picker(plot.canvas());
    picker.setStateMachine(new QwtPickerDragRectMachine());
    picker.setRubberBandPen(QPen(Qt::blue));
    mouse(plot.canvas(), QEvent::MouseButtonPress, QPoint(50, 60));
    mouse(plot.canvas(), QEvent::MouseMove, QPoint(150, 70));
    ASSERT_TRUE(picker.isActive());

    const QRect area = picker.pickArea().boundingRect().toRect();
    struct Case {
        QwtPicker::RubberBand band;
        QRect expected;
        const char* tracker;
    };
    // Press at (50,60) and move to (150,70) give an HLine strip over x 50..150 (width 101, ends
    // included) spanning the full pick-area height, and a VLine strip over y 60..70 (height 11)
    // spanning its full width. The tracker shows only x (1.5) or only y (2.5).
    const Case cases[] = {
        {QwtPicker::HLineRubberBand, QRect(50, area.top(), 101, area.height()), "1.5000"},
        {QwtPicker::VLineRubberBand, QRect(area.left(), 60, area.width(), 11), "2.5000"},
    };
    for (const Case& c : cases) {
        picker.setRubberBand(c.band);
        const QRegion mask = picker.rubberBandMask();
        const QRect& e = c.expected;
        for (const QPoint corner : {e.topLeft(), e.topRight(), e.bottomLeft(), e.bottomRight()}) {
            EXPECT_TRUE(mask.contains(corner)) << c.band;
        }
        // The mask holds the outline of the strip, so the strip's centre lies outside it.
        EXPECT_FALSE(mask.contains(e.center())) << c.band;
        EXPECT_EQ(picker.trackerTextF(QPointF(1.5, 2.5)).text(), c.tracker) << c.band;
    }
    picker.setRubberBand(QwtPicker::RectRubberBand);
    // A rectangle band outlines only the dragged box, so a point at the pick area's top edge falls
    // outside.
    EXPECT_FALSE(picker.rubberBandMask().contains(QPoint(50, area.top())));
    // The release ends the pick, so the picker is not left active.
    mouse(plot.canvas(), QEvent::MouseButtonRelease, QPoint(150, 70));
}
