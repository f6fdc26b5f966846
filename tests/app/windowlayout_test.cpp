// Window layouts on the four-channel demo: the arrangement written at disconnection and
// restored after the next connection, a connection that ends before its restore, the
// full-plots view laid out once, the default view, and the digit shortcuts.
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <set>
#include <utility>

#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "plottab.h"
#include "programfiles.h"
#include "protocolsubplot.h"
#include "protocollist.h"
#include "protocolwidget.h"
#include "recordsettings.h"

namespace {

const QString Demo = "Dravik4 Demo";

struct DockPlace {
    const char* name;
    Qt::DockWidgetArea area;
    bool floating;
};

// The built arrangement: where each dock and view goes, in table order.
const DockPlace ControlDocks[] = {
    {"holdCtrlDw", Qt::TopDockWidgetArea, false},        {"acquisitionInfoDw", Qt::TopDockWidgetArea, false},
    {"timersDw", Qt::TopDockWidgetArea, false},          {"compensationsDw", Qt::LeftDockWidgetArea, false},
    {"controlsDw", Qt::LeftDockWidgetArea, false},       {"labbook", Qt::LeftDockWidgetArea, false},
    {"protocolDw", Qt::RightDockWidgetArea, false},
};
const DockPlace AnalysisViews[] = {
    {"noiseReportWidget", Qt::RightDockWidgetArea, false},
    {"histogramWidget", Qt::RightDockWidgetArea, true},
    {"spectrumWidget", Qt::RightDockWidgetArea, true},
    {"resistanceEstimationWidget", Qt::RightDockWidgetArea, false},
    {"membraneTestWidget", Qt::RightDockWidgetArea, false},
    {"ivGraphWidget", Qt::RightDockWidgetArea, true},
    {"apThresholdWidget", Qt::RightDockWidgetArea, true},
    {"apStatisticsWidget", Qt::RightDockWidgetArea, true},
};

// Where the user leaves the floated timers; the dock keeps its own size.
const QPoint TimersPlace(300, 200);

class WindowLayoutTest : public MainWindowTest {
protected:
    std::unique_ptr<MainWindow> window;
    QRect floatedTimers;

    // The window fills the offscreen screen: a restored geometry is kept inside the screen.
    void SetUp() override {
        MainWindowTest::SetUp();
        window = makeWindow();
        window->show();
        list(*window, {"Dravik Demo", Demo.toStdString()});
        deviceCombo(*window)->setCurrentText(Demo);
    }

    QDockWidget* dock(const char* name) const { return window->findChild<QDockWidget*>(name); }
    QAction* viewAction(const char* text) const { return actionNamed(menuNamed(*window, "View"), text); }

    // Connects and waits for the saved arrangement to be restored.
    void connectAndSettle() {
        press(*window);
        MainWindowAccess access{*window};
        ASSERT_EQ(access.deviceLibraries(), 1);
        ASSERT_TRUE(processUntil([&access] { return !access.layoutRestorePending(); }, 2000));
        QCoreApplication::processEvents();
    }

    // The user's own arrangement: the labbook moved to the right, the timers floated.
    void rearrange() {
        window->addDockWidget(Qt::RightDockWidgetArea, dock("labbook"));
        dock("timersDw")->setFloating(true);
        dock("timersDw")->move(TimersPlace);
        QCoreApplication::processEvents();
        floatedTimers = dock("timersDw")->geometry();
    }

    void expectRearranged() {
        EXPECT_EQ(window->dockWidgetArea(dock("labbook")), Qt::RightDockWidgetArea);
        EXPECT_FALSE(dock("labbook")->isFloating());
        EXPECT_TRUE(dock("timersDw")->isFloating());
        EXPECT_TRUE(dock("timersDw")->isVisible());
        EXPECT_EQ(dock("timersDw")->geometry(), floatedTimers);
    }

    void expectDefaultView() {
        EXPECT_EQ(window->dockWidgetArea(dock("deviceDetectorDw")), Qt::TopDockWidgetArea);
        EXPECT_TRUE(dock("deviceDetectorDw")->isVisible());
        for (const DockPlace& place : ControlDocks) {
            SCOPED_TRACE(place.name);
            EXPECT_EQ(window->dockWidgetArea(dock(place.name)), place.area);
            EXPECT_FALSE(dock(place.name)->isFloating());
            EXPECT_TRUE(dock(place.name)->isVisible());
        }
        std::set<std::pair<int, int>> floatingCorners;
        for (const DockPlace& place : AnalysisViews) {
            SCOPED_TRACE(place.name);
            EXPECT_EQ(window->dockWidgetArea(dock(place.name)), place.area);
            EXPECT_EQ(dock(place.name)->isFloating(), place.floating);
            EXPECT_FALSE(dock(place.name)->isVisible());
            if (place.floating) {
                // Each opens over the window, none on another's spot.
                const QPoint corner = dock(place.name)->geometry().topLeft();
                EXPECT_TRUE(window->geometry().contains(corner)) << corner.x() << "," << corner.y();
                floatingCorners.insert({corner.x(), corner.y()});
            }
        }
        EXPECT_EQ(floatingCorners.size(), 5u);
    }
};

TEST_F(WindowLayoutTest, DisconnectingWritesEveryDockViewPlotWindowAndTheDockState) {
    connectAndSettle();
    rearrange();
    MainWindowAccess access{*window};
    const QRect plotWindow = window->centralWidget()->geometry();
    const QByteArray state = window->saveState(0);
    press(*window);
    ASSERT_EQ(access.deviceLibraries(), 0);

    QSettings settings;
    settings.beginGroup("Preferences/UI");
    QStringList expected;
    for (const DockPlace& place : ControlDocks) {
        expected << place.name;
    }
    for (const DockPlace& place : AnalysisViews) {
        expected << place.name;
    }
    expected.sort();
    QStringList groups = settings.childGroups();
    groups.sort();
    EXPECT_EQ(groups, expected);
    for (const QString& name : expected) {
        EXPECT_TRUE(settings.contains(name + "/geometry")) << name.toStdString();
    }
    settings.endGroup();
    EXPECT_EQ(settings.value("Preferences/UI/timersDw/geometry").toRect(), floatedTimers);
    EXPECT_EQ(settings.value("Preferences/UI/geometry").toRect(), plotWindow);
    EXPECT_EQ(settings.value("Preferences/UI/state").toByteArray(), state);
    // Without a device the Connection dock is back.
    EXPECT_TRUE(dock("deviceDetectorDw")->isVisible());
}

TEST_F(WindowLayoutTest, ReconnectingRestoresAMovedAndAFloatedDock) {
    connectAndSettle();
    rearrange();
    press(*window);
    connectAndSettle();
    expectRearranged();
    // The views stay as they were: hidden.
    EXPECT_FALSE(dock("noiseReportWidget")->isVisible());
}

// A floating dock stored far off the screen (a monitor since unplugged) comes back onto the
// screen, and the stored place is corrected.
TEST_F(WindowLayoutTest, AFloatingDockStoredOffTheScreenComesBackOntoIt) {
    connectAndSettle();
    QDockWidget* info = dock("acquisitionInfoDw");
    info->setFloating(true);
    info->move(40000, 30000);
    QCoreApplication::processEvents();
    press(*window);
    connectAndSettle();
    info = dock("acquisitionInfoDw");
    ASSERT_TRUE(info->isFloating());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(info->geometry())) << info->x() << "," << info->y();
    QSettings settings;
    EXPECT_TRUE(screen.contains(settings.value("Preferences/UI/acquisitionInfoDw/geometry").toRect()));
    // The next connection reads the corrected place.
    press(*window);
    connectAndSettle();
    EXPECT_TRUE(screen.contains(dock("acquisitionInfoDw")->geometry()));
}

// The restore timer of a connection that ended in the same event-loop turn would find the
// docks and the plot window gone; the arrangement stored before stays the user's.
TEST_F(WindowLayoutTest, AConnectionEndedBeforeItsRestoreLeavesTheStoredArrangement) {
    connectAndSettle();
    rearrange();
    press(*window);
    const QByteArray stored = QSettings().value("Preferences/UI/state").toByteArray();
    ASSERT_FALSE(stored.isEmpty());

    press(*window);
    MainWindowAccess access{*window};
    ASSERT_EQ(access.deviceLibraries(), 1);
    ASSERT_TRUE(access.layoutRestorePending());
    press(*window);
    ASSERT_EQ(access.deviceLibraries(), 0);
    EXPECT_FALSE(access.layoutRestorePending());
    processUntil([] { return false; }, 100);
    EXPECT_EQ(QSettings().value("Preferences/UI/state").toByteArray(), stored);
    EXPECT_EQ(QSettings().value("Preferences/UI/timersDw/geometry").toRect(), floatedTimers);

    connectAndSettle();
    expectRearranged();
}

TEST_F(WindowLayoutTest, FullPlotsIsLaidOutOnceAndLeavingItReturnsTheNormalView) {
    connectAndSettle();
    QAction* fullPlots = viewAction("Full plots");
    ASSERT_TRUE(fullPlots->isEnabled());
    fullPlots->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(fullPlots->isChecked());

    const QRect frame = window->geometry();
    QDockWidget* protocols = dock("protocolDw");
    QDockWidget* info = dock("acquisitionInfoDw");
    EXPECT_TRUE(protocols->isFloating());
    EXPECT_TRUE(protocols->isVisible());
    EXPECT_EQ(protocols->geometry().topRight(), frame.topRight());
    EXPECT_TRUE(info->isFloating());
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->geometry().bottomRight(), frame.bottomRight());
    // Nothing docked is left beside the plot window.
    EXPECT_GE(window->centralWidget()->width(), frame.width() - 2);
    EXPECT_FALSE(dock("deviceDetectorDw")->isVisible());
    for (const DockPlace& place : ControlDocks) {
        if (place.name != QLatin1String("protocolDw") && place.name != QLatin1String("acquisitionInfoDw")) {
            EXPECT_FALSE(dock(place.name)->isVisible()) << place.name;
        }
    }
    for (const DockPlace& place : AnalysisViews) {
        EXPECT_FALSE(dock(place.name)->isVisible()) << place.name;
        EXPECT_TRUE(dock(place.name)->isFloating()) << place.name;
    }

    // The user moves the protocol dock; leaving and entering again brings it back there.
    const QRect moved(120, 80, protocols->width(), protocols->height());
    protocols->setGeometry(moved);
    QCoreApplication::processEvents();
    fullPlots->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fullPlots->isChecked());
    EXPECT_FALSE(protocols->isFloating());
    EXPECT_EQ(window->dockWidgetArea(protocols), Qt::RightDockWidgetArea);
    EXPECT_TRUE(dock("labbook")->isVisible());
    EXPECT_TRUE(dock("deviceDetectorDw")->isVisible());

    fullPlots->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(protocols->isFloating());
    EXPECT_EQ(protocols->geometry(), moved);
    EXPECT_TRUE(info->isFloating());
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(dock("labbook")->isVisible());
}

// In the full-plots view the two floating docks keep to the window's corners, clear of every
// plot's frame (its title, zoom buttons and axes), and the protocol dock shows every protocol.
TEST_F(WindowLayoutTest, FullPlotsDocksLeaveThePlotsClear) {
    window->resize(1600, 1000);
    connectAndSettle();
    viewAction("Full plots")->trigger();
    QCoreApplication::processEvents();
    MainWindowAccess access{*window};
    const QRect frame = window->geometry();
    QDockWidget* protocols = dock("protocolDw");
    QDockWidget* info = dock("acquisitionInfoDw");
    EXPECT_EQ(protocols->geometry().topRight(), frame.topRight());
    EXPECT_EQ(info->geometry().bottomRight(), frame.bottomRight());
    const auto* plots = access.plotWindow();
    int frames = 0;
    for (bool current : {true, false}) {
        for (const ProtocolSubPlot* subPlot : plots->getGapFreeSubPlots(current)) {
            const QRect shown(subPlot->mapToGlobal(QPoint(0, 0)), subPlot->size());
            for (const QDockWidget* floating : {protocols, info}) {
                EXPECT_FALSE(floating->frameGeometry().intersects(shown))
                    << floating->objectName().toStdString() << " over a plot at " << shown.x() << "," << shown.y();
            }
            frames++;
        }
    }
    EXPECT_EQ(frames, 8);
    ProtocolList* list = access.voltageList();
    ASSERT_GT(list->count(), 2);
    EXPECT_GE(list->viewport()->height(), list->count() * list->sizeHintForRow(0))
        << list->viewport()->height() << " px for " << list->count() << " rows";
}

TEST_F(WindowLayoutTest, DefaultViewFromFullPlotsRebuildsTheBuiltLayoutWithViewsHidden) {
    connectAndSettle();
    // A first connection with an empty store shows the built layout.
    expectDefaultView();
    rearrange();
    dock("noiseReportWidget")->show();
    dock("histogramWidget")->setFloating(false);
    viewAction("Full plots")->trigger();
    QCoreApplication::processEvents();

    viewAction("Default view")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(viewAction("Full plots")->isChecked());
    expectDefaultView();
}

// A disconnection in the full-plots view keeps that view for the next connection.
TEST_F(WindowLayoutTest, FullPlotsAtDisconnectionIsTheArrangementRestoredNextTime) {
    connectAndSettle();
    viewAction("Full plots")->trigger();
    QCoreApplication::processEvents();
    const QRect protocols = dock("protocolDw")->geometry();
    press(*window);
    EXPECT_EQ(QSettings().value("Preferences/UI/protocolDw/geometry").toRect(), protocols);
    EXPECT_TRUE(dock("deviceDetectorDw")->isVisible()) << "without a device the window needs it";
    connectAndSettle();
    // The offscreen screen is smaller than the window: where the floating docks land is the
    // platform's choice.
    EXPECT_TRUE(dock("protocolDw")->isFloating());
    EXPECT_TRUE(dock("protocolDw")->isVisible());
    EXPECT_TRUE(dock("acquisitionInfoDw")->isFloating());
    EXPECT_FALSE(dock("labbook")->isVisible());
    EXPECT_FALSE(dock("deviceDetectorDw")->isVisible());
}

// "Current steps" of the current list takes digit 3 too, so that a shortcut finds a protocol
// in both lists and only the list of the clamp mode in force may act.
void giveCurrentStepsDigitThree() {
    QFile file(programfiles::path(programfiles::LastFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString steps = "\t\t<name>\n\t\t\tCurrent steps\n\t\t</name>\n\t\t<shortcutindex>\n\t\t\t";
    const int at = text.indexOf(steps);
    ASSERT_GE(at, 0);
    ASSERT_EQ(text.at(at + steps.size()), QChar('1'));
    text[at + steps.size()] = QChar('3');
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

struct Start {
    QString list;
    QString protocol;
    bool recorded;
    bool operator==(const Start& o) const { return list == o.list && protocol == o.protocol && recorded == o.recorded; }
};

void PrintTo(const Start& s, std::ostream* os) {
    *os << s.list.toStdString() << " " << s.protocol.toStdString() << (s.recorded ? " recorded" : "");
}

TEST_F(WindowLayoutTest, DigitShortcutsStartAndRecordOnlyInTheListOfTheClampModeInForce) {
    giveCurrentStepsDigitThree();
    QSettings().setValue(recordsettings::NameKey, "shortcut");
    connectAndSettle();
    MainWindowAccess access{*window};
    EXPECT_EQ(access.shortcutCount(), 20);
    ProtocolList* voltage = access.voltageList();
    ProtocolList* current = access.currentList();
    ASSERT_EQ(current->getShortCutByProtocol(current->findProtocolByName("Current steps")), 3);

    std::vector<Start> starts;
    for (ProtocolList* list : {voltage, current}) {
        const QString name = list == voltage ? "voltage" : "current";
        QObject::connect(list, &ProtocolList::protocolStarted, window.get(),
                         [&starts, name](unsigned int, ProtocolWidget* protocol) {
                             if (!protocol->isNullProtocol()) {
                                 starts.push_back({name, protocol->getName(),
                                                   protocol->consumerRequested(ProtocolConsumerRecording)});
                             }
                         });
    }
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    struct Case {
        int modality;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        std::vector<Start> expected;
    };
    const Qt::KeyboardModifiers record = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {0, Qt::ControlModifier, Qt::Key_3, {{"voltage", "Pulse train", false}}},
        {0, record, Qt::Key_3, {{"voltage", "Pulse train", true}}},
        {0, Qt::ControlModifier, Qt::Key_7, {}},
        {2, Qt::ControlModifier, Qt::Key_3, {{"current", "Current steps", false}}},
        {2, record, Qt::Key_3, {{"current", "Current steps", true}}},
        {2, record, Qt::Key_2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modality " << c.modality << " key " << c.key << " shift "
                                        << c.modifiers.testFlag(Qt::ShiftModifier));
        // The lists' own notion of the clamp mode in force is what decides.
        voltage->setClampingModality(c.modality);
        current->setClampingModality(c.modality);
        starts.clear();
        QTest::keyClick(window.get(), c.key, c.modifiers);
        EXPECT_EQ(starts, c.expected);
    }
}

// The protocol list is the panel used most at the bench: in the default arrangement of a
// 1600 by 1000 window it keeps at least six rows in sight when the three docked views (noise
// report, resistance estimation, membrane test) are shown, on both demos.
TEST_F(WindowLayoutTest, ProtocolListKeepsSixRowsWithTheDockedViewsShown) {
    for (const QSize size : {QSize(1600, 1000), QSize(1600, 960)}) {
        SCOPED_TRACE(size.height());
        window->resize(size);
        connectAndSettle();
        for (const DockPlace& place : AnalysisViews) {
            if (!place.floating) {
                dock(place.name)->show();
            }
        }
        QCoreApplication::processEvents();
        MainWindowAccess access{*window};
        ProtocolList* list = access.voltageList();
        const int rowHeight = list->sizeHintForRow(0);
        ASSERT_GT(rowHeight, 0);
        EXPECT_GE(list->viewport()->height(), 6 * rowHeight)
            << list->viewport()->height() << " px for rows of " << rowHeight << " px; window " << window->height();
        press(*window);
    }
}

// Pictures of the screen in the default and the full-plots view while a protocol runs, for a
// person to look at, when a snapshot folder is named; best run on a virtual X server of
// 1600 by 1000 pixels.
TEST_F(WindowLayoutTest, PicturesOfTheDefaultAndFullPlotsViews) {
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    if (folder.isEmpty()) {
        return;
    }
    QScreen* screen = window->screen();
    window->setGeometry(screen->availableGeometry());
    connectAndSettle();
    MainWindowAccess access{*window};
    access.voltageList()->startProtocol(1);
    processUntil([] { return false; }, 1500);
    EXPECT_TRUE(screen->grabWindow(0).save(folder + "/window_default_view.png"));
    viewAction("Full plots")->trigger();
    processUntil([] { return false; }, 1500);
    EXPECT_TRUE(screen->grabWindow(0).save(folder + "/window_full_plots.png"));
}

} // namespace
