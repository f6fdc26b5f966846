// The objects a connection builds on both demos: the dock and view tables, the masks that
// disable docks, what three connect and disconnect cycles leave behind, and the order in which
// a new current range reaches its receivers.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <set>
#include <thread>

#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "devicedataconsumer.h"
#include "devicedataproducer.h"
#include "holdingcontroldockwidget.h"
#include "holdingcontrolwidget.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "noisereportwidget.h"
#include "plottab.h"
#include "protocollist.h"
#include "receivercounts.h"

namespace {


// One dock as the test expects to find it: the object name it is looked up by, the title its
// header and menus show, the side of the window it sits on and whether it starts floating.
struct DockExpectation {
    const char* name;
    const char* title;
    Qt::DockWidgetArea area;
    bool floating;
};

// Listed in the order expected of the access's control-dock table and of the View menu. None of
// them floats, and each is expected to be visible once the demo is connected.
const DockExpectation ControlDocks[] = {
    {"holdCtrlDw", "V-Hold tuner", Qt::TopDockWidgetArea, false},
    {"acquisitionInfoDw", "Acquisition info", Qt::TopDockWidgetArea, false},
    {"timersDw", "Timer", Qt::TopDockWidgetArea, false},
    {"compensationsDw", "Compensations", Qt::LeftDockWidgetArea, false},
    {"controlsDw", "Controls", Qt::LeftDockWidgetArea, false},
    {"labbook", "Labbook", Qt::LeftDockWidgetArea, false},
    {"protocolDw", "Voltage Protocols", Qt::RightDockWidgetArea, false},
};

// Listed in the order expected of the analysis table and of the Analysis menu. Four of them start
// floating, and every one is expected to stay hidden until something shows it.
const DockExpectation AnalysisViews[] = {
    {"noiseReportWidget", "Noise Report", Qt::RightDockWidgetArea, false},
    {"histogramWidget", "Histogram", Qt::RightDockWidgetArea, true},
    {"spectrumWidget", "Spectrum", Qt::RightDockWidgetArea, true},
    {"resistanceEstimationWidget", "Resistance Estimation", Qt::RightDockWidgetArea, false},
    {"membraneTestWidget", "Membrane Test", Qt::RightDockWidgetArea, false},
    {"ivGraphWidget", "I/V Graph", Qt::RightDockWidgetArea, true},
    {"apThresholdWidget", "Action potential threshold", Qt::RightDockWidgetArea, true},
    {"apStatisticsWidget", "Action potential statistics", Qt::RightDockWidgetArea, true},
};

class DeviceControlsTest : public MainWindowTest {
protected:
    // Builds a window, lists the demo names, selects `demo` in the device combo and presses the
    // connection button. The window is shown first, because in Qt a child's isVisible() stays
    // false while its window is hidden.
    std::unique_ptr<MainWindow> connectedTo(const std::string& demo) {
        auto window = makeWindow();
        window->show();
        list(*window, DemoNames);
        deviceCombo(*window)->setCurrentText(QString::fromStdString(demo));
        press(*window);
        return window;
    }
};

// Object names in row order, so comparing them with an expected list checks the order as well as
// the members.
QStringList namesOf(const QVector<DockRow>& table) {
    QStringList names;
    for (const DockRow& row : table) {
        names << row.dock->objectName();
    }
    return names;
}

// Each demo gets a fresh window, and the final press ends that demo's connection before the next
// one starts.
TEST_F(DeviceControlsTest, BothDemosGetTheDockTableAroundThePlotWindow) {
    for (const std::string& demo : DemoNames) {
        SCOPED_TRACE(demo);
        auto window = connectedTo(demo);
        MainWindowAccess access{*window};

        QStringList controlNames;
        // The four fixed entries that entries() reports ahead of the control docks' titles; the
        // loop below appends one title per control dock.
        QStringList viewTitles{"Default view", "Full plots", "-", "Connection"};
        for (const DockExpectation& e : ControlDocks) {
            SCOPED_TRACE(e.name);
            auto* dock = window->findChild<QDockWidget*>(e.name);
            ASSERT_NE(dock, nullptr);
            EXPECT_EQ(dock->windowTitle(), e.title);
            EXPECT_EQ(window->dockWidgetArea(dock), e.area);
            EXPECT_FALSE(dock->isFloating());
            EXPECT_TRUE(dock->isVisible());
            // Collected in the order of ControlDocks, so the table and menu comparisons further
            // down also check the order.
            controlNames << e.name;
            viewTitles << e.title;
        }
        QStringList viewNames;
        QStringList analysisTitles;
        for (const DockExpectation& e : AnalysisViews) {
            SCOPED_TRACE(e.name);
            auto* view = window->findChild<QDockWidget*>(e.name);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->windowTitle(), e.title);
            EXPECT_EQ(window->dockWidgetArea(view), e.area);
            EXPECT_EQ(view->isFloating(), e.floating);
            // isHidden() checks that the view was explicitly hidden, not merely that it is not on
            // screen.
            EXPECT_TRUE(view->isHidden());
            viewNames << e.name;
            analysisTitles << e.title;
        }
        EXPECT_EQ(namesOf(access.controlDocks()), controlNames);
        EXPECT_EQ(namesOf(access.analysisDocks()), viewNames);
        EXPECT_EQ(entries(menuNamed(*window, "View")), viewTitles);
        EXPECT_EQ(entries(menuNamed(*window, "Analysis")), analysisTitles);

        // The hold dock shows the voltage tuner; the current tuner waits for current clamp.
        ASSERT_NE(access.voltageHoldWidget(), nullptr);
        EXPECT_TRUE(access.voltageHoldWidget()->isVisible());
        // The current tuner may not exist at all; when it does, it must be hidden.
        if (access.currentHoldWidget() != nullptr) {
            EXPECT_FALSE(access.currentHoldWidget()->isVisible());
        }

        EXPECT_EQ(window->centralWidget(), access.plotWindow());
        EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(400, 300));

        // One row per voltage channel, then one per current channel.
        auto* table = access.noiseReportWidget()->findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        // Dravik4 Demo has four channels and the other demo one. With four, rows 0 to 3 are
        // voltage and rows 4 to 7 are current.
        const int channels = demo == "Dravik4 Demo" ? 4 : 1;
        ASSERT_EQ(table->rowCount(), 2 * channels);
        for (int row = 0; row < table->rowCount(); row++) {
            const QString kind = row < channels ? "V" : "C";
            // The number restarts for each kind: with four channels, row 5 gives "C" and 5 % 4 + 1
            // = 2, so "C Ch. 2".
            EXPECT_EQ(table->verticalHeaderItem(row)->text(), QString("%1 Ch. %2").arg(kind).arg(row % channels + 1));
        }
        press(*window);
    }
}

TEST_F(DeviceControlsTest, EachCauseDisablesExactlyTheDocksOfItsMask) {
    auto window = connectedTo("Dravik Demo");
    MainWindowAccess access{*window};
    // Only these four docks carry masks; every analysis view is expected to stay enabled under
    // each cause.
    const std::set<QString> guarded{"holdCtrlDw", "compensationsDw", "controlsDw", "protocolDw"};
    const struct {
        GlbGuiControlsDisabler_t cause;
        std::set<QString> disabled;
    } cases[] = {
        {DisablerFwReset, guarded},
        {DisablerOffsetCompensation, guarded},
        // The controls dock is the way out of zero-current clamp.
        {DisablerRestingPotential, {"holdCtrlDw", "compensationsDw", "protocolDw"}},
    };
    // Exactly one cause is raised per case: clearCauses() drops whatever the previous case left
    // raised.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        access.clearCauses();
        window->onDisableGuiControls(c.cause);
        for (const QVector<DockRow>* table : {&access.controlDocks(), &access.analysisDocks()}) {
            for (const DockRow& row : *table) {
                SCOPED_TRACE(row.dock->objectName().toStdString());
                // A dock is enabled exactly when its name is absent from the case's set.
                EXPECT_EQ(row.dock->isEnabled(), c.disabled.count(row.dock->objectName()) == 0);
            }
        }
    }
    // With every cause dropped, each control dock must be usable again.
    access.clearCauses();
    for (const DockRow& row : access.controlDocks()) {
        EXPECT_TRUE(row.dock->isEnabled());
    }
}

TEST_F(DeviceControlsTest, ThreeCyclesLeaveTheSameObjectsConnectionsAndMenus) {
    auto window = makeWindow();
    // The names are listed once; each cycle is one press to connect and one to disconnect.
    list(*window, DemoNames);
    MainWindowAccess access{*window};
    std::vector<std::map<std::string, int>> counts;
    std::vector<WindowState> states;
    for (int cycle = 0; cycle < 3; cycle++) {
        SCOPED_TRACE(cycle);
        press(*window);
        ASSERT_EQ(access.deviceLibraries(), 1);
        // A snapshot of how many receivers each signal has while connected, keyed by signature.
        counts.push_back(receiverCounts(access));
        states.push_back(stateOf(*window));
        press(*window);
        EXPECT_EQ(access.deviceLibraries(), 0);
        EXPECT_TRUE(access.consumers().isEmpty());
        EXPECT_TRUE(access.controlDocks().isEmpty());
        EXPECT_TRUE(access.analysisDocks().isEmpty());
        // Only the Connection dock survives a disconnection.
        EXPECT_EQ(window->findChildren<QDockWidget*>().size(), 1); // the Connection dock
        // The watchdog timer outlives the connection, and exactly one exists after each cycle, so
        // reconnecting never adds another.
        EXPECT_EQ(window->findChildren<QTimer*>("saturationWatchdog").size(), 1);
    }
    // Comparing the first cycle with the third: a connection or object left over from a cycle
    // would change the counts or the state.
    EXPECT_EQ(counts[0], counts[2]);
    EXPECT_EQ(states[0], states[2]);
    // Both protocol lists, eleven consumers, the plot window and the compensations dock.
    EXPECT_EQ(counts[0]["ControlsDockWidget::currentRangeChanged(dvkCommLib::RangedMeasurement_t)"], 15);
    // The plot window and every consumer hear of a start on either list, and so does the
    // other list's counter.
    EXPECT_EQ(counts[0]["VoltageProtocolList::protocolStarted(uint,ProtocolWidget*)"], 13);
    // The same 13 receivers for the current list: the plot window, eleven consumers and the
    // voltage list's counter.
    EXPECT_EQ(counts[0]["CurrentProtocolList::protocolStarted(uint,ProtocolWidget*)"], 13);
    // The acquisition info's LED, and the watchdog of a device with the multimeter hazard.
    EXPECT_EQ(counts[0]["DeviceDataProducer::frontEndSaturation(QVector<int>)"], 2);
}

// Records, in order, which objects receive queued calls while it lives.
class QueuedCallProbe : public QObject {
public:
    // Installed on the application, so it sees the events of every object.
    QueuedCallProbe() { qApp->installEventFilter(this); }
    ~QueuedCallProbe() override { qApp->removeEventFilter(this); }
    QStringList receivers;

protected:
    // Qt delivers a queued slot call as a MetaCall event to its receiver. Returning false lets the
    // call go through after the receiver's class is noted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MetaCall) {
            receivers << QString::fromLatin1(watched->metaObject()->className());
        }
        return false;
    }
};

TEST_F(DeviceControlsTest, NewCurrentRangeReachesListsThenConsumersInOrderThenPlotWindowThenCompensations) {
    auto window = connectedTo("Dravik4 Demo");
    MainWindowAccess access{*window};
    const dvkCommLib::RangedMeasurement_t range{-2.0, 2.0, 0.001, 3, "A"};
    // Delivers what was already posted before the probe exists, so only the calls caused by the
    // emit below are recorded.
    QCoreApplication::sendPostedEvents();
    QueuedCallProbe probe;
    // Emitted from another thread, every receiver gets a queued call, posted in the order the
    // connections were made.
    std::thread emitter([&access, range] { emit access.controls()->currentRangeChanged(range); });
    // Joined before delivery, so every queued call is already posted when sendPostedEvents() runs
    // them on this thread in posting order.
    emitter.join();
    QCoreApplication::sendPostedEvents();
    QStringList expected{"VoltageProtocolList", "CurrentProtocolList", "AbfDataWriterConsumer", "GapFreePlotConsumer", "EpisodicPlotConsumer",
                         "NoiseReportConsumer", "HistogramConsumer", "SpectrumConsumer",
                         "ResistanceEstimationConsumer", "MembraneTestConsumer", "IvGraphConsumer",
                         "ApThresholdConsumer", "ApStatisticsConsumer", "PlotTab", "CompensationsDockWidget"};
    // Meta calls to classes outside the expected list are dropped, so only the receivers being
    // checked are compared.
    QStringList seen;
    for (const QString& name : probe.receivers) {
        if (expected.contains(name)) {
            seen << name;
        }
    }
    EXPECT_EQ(seen, expected);
}

} // namespace
