// The preview plot's cursors driven by synthetic mouse events on its canvas, and their
// protocol file sections.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>

#include <memory>

#include "curve.h"
#include "krylmanager.h"
#include "plotmouse.h"
#include "protocolbench.h"
#include "protocolcursor.h"
#include "protocolplot.h"
#include "protocolsections.h"
#include "protocolwidgets.h"

// Reads a cursor's property dialog and its marker label text directly, so tests can check which
// dialog is visible and the number a cursor displays.
class ProtocolCursorProbe {
public:
    static QDialog* dialog(const ProtocolCursor& c) { return c.propertyDialog; }
    static QString label(const ProtocolCursor& c) { return c.marker->label().text(); }
};

namespace {

using Probe = ProtocolCursorProbe;

// Three gap-free items of 100 ms each, one section per item.
std::unique_ptr<ProtocolSections> threeItems() {
    // The sections span 0–100, 100–200 and 200–300 with item indices 0, 1 and 2, so a time t falls
    // in item floor(t / 100).
    auto line = std::make_unique<ProtocolSections>();
    for (int i = 0; i < 3; i++) {
        auto* s = new ProtocolSection;
        s->item = i;
        s->repetitions = 1;
        s->sweeps = 1;
        s->start = 100.0 * i;
        s->end = 100.0 * (i + 1);
        line->appendSection(s);
    }
    return line;
}

class ProtocolPlotTest : public ::testing::Test {
protected:
    // The order matters. The curve is attached and the plot shown and replotted before the
    // protocol is set, so the axes already span 0–300 ms and PlotMouse's pixel conversions hold.
    // Cursor management is switched on last, since double-clicks add cursors only while it is on.
    void SetUp() override {
        protocol = std::make_unique<GapfreeVoltageProtocolWidget>(&demo.lib, "p", nullptr);
        line = threeItems();
        protocol->setProtocolSections(line.get());
        plot = std::make_unique<ProtocolPlot>(&demo.lib, nullptr, "t", "u");
        // A line over the whole protocol fixes the autoscaled axes: 0 to 300 ms, -100 to 100.
        auto* curve = new Curve(3, 1.0);
        curve->setSamples(QVector<QPointF>{{0.0, -100.0}, {300.0, 100.0}});
        curve->attach(plot.get());
        plot->resize(800, 400);
        plot->show();
        QApplication::processEvents();
        plot->replot();
        plot->setProtocol(protocol.get());
        plot->onEnableCursorManagement(true);
    }

    void TearDown() override {
        for (ProtocolCursor* c : *plot->getProtocolCursors()) {
            // Cursor property dialogs are separate windows, so each one is hidden before the plot
            // goes.
            Probe::dialog(*c)->hide();
        }
    }

    QWidget* canvas() const { return plot->canvas(); }
    // Each helper builds a short-lived PlotMouse that sends synthetic events to the canvas. px
    // maps a time to a canvas x pixel, and below(n) gives a y that is n pixels below the line.
    int px(double t) const { return PlotMouse(plot.get()).px(t); }
    int below(int pixels) const { return PlotMouse(plot.get()).below(pixels); }
    int middle() const { return PlotMouse(plot.get()).middle(); }
    void doubleClick(double t) { PlotMouse(plot.get()).doubleClick(t); }
    void press(QPoint at) { PlotMouse(plot.get()).press(at); }
    void move(QPoint at) { PlotMouse(plot.get()).move(at); }
    void release(QPoint at) { PlotMouse(plot.get()).release(at); }

    ProtocolCursor* cursor(int i) const { return plot->getProtocolCursors()->at(i); }
    int count() const { return plot->getProtocolCursors()->size(); }

    DemoDevice demo;
    std::unique_ptr<GapfreeVoltageProtocolWidget> protocol;
    std::unique_ptr<ProtocolSections> line;
    std::unique_ptr<ProtocolPlot> plot;
};

// A double-click at 250 falls in item 2, which starts at 200, so the offset within the item is 50;
// "2" is the cursor's number among the cursors.
TEST_F(ProtocolPlotTest, DoubleClicksAddCursorsBoundToTheItemUnderThePointer) {
    QSignalSpy added(plot.get(), &ProtocolPlot::addCursors);
    doubleClick(50.0);
    doubleClick(250.0);
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(added.count(), 2);
    EXPECT_EQ(cursor(0)->getItemIdx(), 0);
    EXPECT_EQ(cursor(1)->getItemIdx(), 2);
    EXPECT_NEAR(cursor(1)->getOffset(), 50.0, 1.0);
    EXPECT_EQ(Probe::label(*cursor(1)), "2");
}

// With an empty section list, double-clicks add nothing and drags emit no moveCursors; the
// existing cursor keeps its x and item 1.
TEST_F(ProtocolPlotTest, NoTimeLineIgnoresAddsAndMoves) {
    doubleClick(150.0);
    ASSERT_EQ(count(), 1);
    const double x = cursor(0)->getXValue();
    ProtocolSections empty;
    protocol->setProtocolSections(&empty);
    QSignalSpy added(plot.get(), &ProtocolPlot::addCursors);
    QSignalSpy moved(plot.get(), &ProtocolPlot::moveCursors);

    doubleClick(50.0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(added.count(), 0);

    press(QPoint(px(x), middle()));
    move(QPoint(px(x) - 40, middle()));
    release(QPoint(px(x) - 40, middle()));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_DOUBLE_EQ(cursor(0)->getXValue(), x);
    EXPECT_EQ(cursor(0)->getItemIdx(), 1);
    // Points the protocol back at the fixture's line, since empty is a local that ends with the
    // test.
    protocol->setProtocolSections(line.get());
}

// A right-click 15 px from the cursor leaves its dialog closed, while one 5 px away opens it.
TEST_F(ProtocolPlotTest, RightClickOpensTheNearestCursorOnlyWithinTenPixels) {
    doubleClick(150.0);
    const int x = px(cursor(0)->getXValue());
    const auto rightClick = [this](int at) { PlotMouse(plot.get()).rightClick(at); };
    rightClick(x + 15);
    EXPECT_FALSE(Probe::dialog(*cursor(0))->isVisible());
    rightClick(x - 5);
    EXPECT_TRUE(Probe::dialog(*cursor(0))->isVisible());
}

// Pressing 10 px away and moving shows the forbidden pointer for the whole drag. Passing over the
// cursor later does not pick it up, and release brings back the open hand.
TEST_F(ProtocolPlotTest, DragStartingAwayFromEveryCursorIsForbiddenAndMovesNothing) {
    doubleClick(150.0);
    const double x = cursor(0)->getXValue();
    QSignalSpy moved(plot.get(), &ProtocolPlot::moveCursors);
    press(QPoint(px(x) + 10, middle()));
    move(QPoint(px(x) + 11, middle()));
    EXPECT_EQ(canvas()->cursor().shape(), Qt::ForbiddenCursor);
    move(QPoint(px(x) + 1, middle())); // passing over the cursor later does not pick it up
    move(QPoint(px(x) - 60, middle()));
    EXPECT_DOUBLE_EQ(cursor(0)->getXValue(), x);
    release(QPoint(px(x) - 60, middle()));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_DOUBLE_EQ(cursor(0)->getXValue(), x);
    EXPECT_EQ(canvas()->cursor().shape(), Qt::OpenHandCursor);
}

// Dragging the middle cursor 25 px below the line opens the bin, while 20 px does not, and
// releasing there deletes it. removeCursors maps old to new indices with -1 for the removed one,
// here {0, -1, 1}. The former third cursor becomes "2" and keeps item 2, and the bin closes with
// false.
TEST_F(ProtocolPlotTest, DragIntoTheBinDeletesAndRenumbers) {
    for (double t : {50.0, 150.0, 250.0}) {
        doubleClick(t);
    }
    QSignalSpy bin(plot.get(), &ProtocolPlot::openCursorBin);
    QSignalSpy removed(plot.get(), &ProtocolPlot::removeCursors);
    const int x = px(cursor(1)->getXValue());
    press(QPoint(x, middle()));
    move(QPoint(x + 2, middle()));
    EXPECT_EQ(canvas()->cursor().shape(), Qt::ClosedHandCursor);
    move(QPoint(x + 2, below(20)));
    EXPECT_EQ(bin.count(), 0);
    move(QPoint(x + 2, below(25)));
    ASSERT_EQ(bin.count(), 1);
    EXPECT_TRUE(bin.at(0).at(0).toBool());
    release(QPoint(x + 2, below(25)));

    ASSERT_EQ(count(), 2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<QVector<int>>(), (QVector<int>{0, -1, 1}));
    EXPECT_EQ(Probe::label(*cursor(1)), "2");
    EXPECT_EQ(cursor(1)->getItemIdx(), 2);
    ASSERT_EQ(bin.count(), 2);
    EXPECT_FALSE(bin.at(1).at(0).toBool());
}

// Going 30 px below opens the bin and coming back to 10 px closes it, so the release is a move:
// one moveCursors, and the cursor now at 250 binds to item 2.
TEST_F(ProtocolPlotTest, BackAboveTheLineClosesTheBinAndRebinds) {
    doubleClick(150.0);
    QSignalSpy bin(plot.get(), &ProtocolPlot::openCursorBin);
    QSignalSpy moved(plot.get(), &ProtocolPlot::moveCursors);
    const int x = px(cursor(0)->getXValue());
    press(QPoint(x, middle()));
    move(QPoint(x + 1, middle()));
    move(QPoint(px(250.0), below(30)));
    move(QPoint(px(250.0), below(10)));
    ASSERT_EQ(bin.count(), 2);
    EXPECT_FALSE(bin.at(1).at(0).toBool());
    release(QPoint(px(250.0), below(10)));
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(cursor(0)->getItemIdx(), 2);
    EXPECT_NEAR(cursor(0)->getXValue(), 250.0, 1.0);
}

// ">" on the last cursor wraps to the first, "<" on the first wraps to the last, and "<<" and ">>"
// jump to the first and last; exactly one dialog is open after each step. A request for index 4
// opens index 1, that is 4 modulo 3.
TEST_F(ProtocolPlotTest, NavigationWrapsAround) {
    for (double t : {50.0, 150.0, 250.0}) {
        doubleClick(t);
    }
    const auto shown = [this]() {
        QVector<int> open;
        for (int i = 0; i < count(); i++) {
            if (Probe::dialog(*cursor(i))->isVisible()) {
                open.append(i);
            }
        }
        return open;
    };
    const auto press = [this](int i, const QString& text) {
        for (QPushButton* b : Probe::dialog(*cursor(i))->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << text.toStdString();
    };
    plot->onCursorOpenPropertiesRequest(2);
    EXPECT_EQ(shown(), QVector<int>{2});
    press(2, ">");
    EXPECT_EQ(shown(), QVector<int>{0});
    press(0, "<");
    EXPECT_EQ(shown(), QVector<int>{2});
    press(2, "<<");
    EXPECT_EQ(shown(), QVector<int>{0});
    press(0, ">>");
    EXPECT_EQ(shown(), QVector<int>{2});
    Probe::dialog(*cursor(2))->hide();
    plot->onCursorOpenPropertiesRequest(4);
    EXPECT_EQ(shown(), QVector<int>{1});
}

// The DELETE click finishes inside the dialog's own handler, so removal waits for the event loop.
// The map {-1, 0, 1} drops the first cursor, and the cursor at 150 becomes "1" in item 1.
TEST_F(ProtocolPlotTest, DeleteButtonRemovesTheCursorOnceItsDialogIsDone) {
    for (double t : {50.0, 150.0, 250.0}) {
        doubleClick(t);
    }
    QSignalSpy removed(plot.get(), &ProtocolPlot::removeCursors);
    plot->onCursorOpenPropertiesRequest(0);
    for (QPushButton* b : Probe::dialog(*cursor(0))->findChildren<QPushButton*>()) {
        if (b->text() == "DELETE") {
            b->click();
            break;
        }
    }
    EXPECT_EQ(count(), 3); // the dialog's own click ends before its cursor goes
    QApplication::processEvents();
    ASSERT_EQ(count(), 2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<QVector<int>>(), (QVector<int>{-1, 0, 1}));
    EXPECT_EQ(Probe::label(*cursor(0)), "1");
    EXPECT_EQ(cursor(0)->getItemIdx(), 1);
}

// Builds the sections at levels 0 to 2 and exports both cursors, then rewinds and walks getNext
// down to the cursors section before importing. A second plot reads them with one addCursors for
// the batch, numbered 1 and 2, with the same items and x values.
TEST_F(ProtocolPlotTest, CursorsWrittenAndReadBackComeBackNumberedInOrder) {
    doubleClick(50.0);
    doubleClick(250.0);
    KrylManager kryl;
    KrylStatus_t status = KrylOk;
    ASSERT_TRUE(kryl.createProtocolNameSection("p", "voltageprotocols", status));
    ASSERT_TRUE(kryl.createSection("cursors", 2, "protocol", status));
    ASSERT_TRUE(plot->exportKryl(&kryl, "cursors", status));

    ProtocolPlot other(&demo.lib, nullptr, "t", "u");
    other.setProtocol(protocol.get());
    QSignalSpy added(&other, &ProtocolPlot::addCursors);
    kryl.reset();
    ASSERT_TRUE(kryl.getNext("voltageprotocols", 0, "", status));
    ASSERT_TRUE(kryl.getNext("protocol", 1, "voltageprotocols", status));
    ASSERT_TRUE(kryl.getNext("cursors", 2, "protocol", status));
    // The status is reset so that only the import sets it.
    status = KrylOk;
    ASSERT_TRUE(other.importKryl(&kryl, "cursors", status));
    EXPECT_EQ(added.count(), 1);
    ASSERT_EQ(other.getProtocolCursors()->size(), 2);
    for (int i = 0; i < 2; i++) {
        const ProtocolCursor* c = other.getProtocolCursors()->at(i);
        EXPECT_EQ(Probe::label(*c), QString::number(i + 1));
        EXPECT_EQ(c->getItemIdx(), cursor(i)->getItemIdx());
        EXPECT_DOUBLE_EQ(c->getXValue(), cursor(i)->getXValue());
    }
}

// A cursor entry with an x value and a location type but no item index must fail with
// KrylFormatError, adding no cursor and sending no signal.
TEST_F(ProtocolPlotTest, CursorSectionWithoutItemIndexFailsWithStatusTen) {
    KrylManager kryl;
    KrylStatus_t status = KrylOk;
    ASSERT_TRUE(kryl.createProtocolNameSection("p", "voltageprotocols", status));
    ASSERT_TRUE(kryl.createSection("cursors", 2, "protocol", status));
    ASSERT_TRUE(kryl.createSection("cursor", 3, "cursors", status));
    kryl.addDoubleValue("xvalue", 4, 50.0);
    kryl.addStringValue("locationtype", 4, "from start");
    kryl.reset();
    ASSERT_TRUE(kryl.getNext("voltageprotocols", 0, "", status));
    ASSERT_TRUE(kryl.getNext("protocol", 1, "voltageprotocols", status));
    ASSERT_TRUE(kryl.getNext("cursors", 2, "protocol", status));
    QSignalSpy added(plot.get(), &ProtocolPlot::addCursors);
    status = KrylOk;
    EXPECT_FALSE(plot->importKryl(&kryl, "cursors", status));
    EXPECT_EQ(status, KrylFormatError);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(added.count(), 0);
}

// While cursors are managed, the zoom picker is off and the pointer is an open hand. Turning
// management off brings back the cross pointer and the zoom picker, and double-clicks then add
// nothing.
TEST_F(ProtocolPlotTest, ManagementSwapsThePickersAndThePointer) {
    EXPECT_EQ(canvas()->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_FALSE(plot->getZoomPicker()->isEnabled());
    plot->onEnableCursorManagement(false);
    EXPECT_EQ(canvas()->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(plot->getZoomPicker()->isEnabled());
    doubleClick(150.0);
    EXPECT_EQ(count(), 0);
}

} // namespace
