// The protocol dock in the connected window: a shipped default protocol started from the dock's
// own button is plotted, and a disconnection while it runs is clean.
#include <QLabel>
#include <QPushButton>

#include <map>
#include <string>

#include "gapfreeplotconsumer.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "protocolwidget.h"

namespace {

QPushButton* buttonWithTooltip(QWidget* parent, const QString& tooltip) {
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->toolTip() == tooltip) {
            return button;
        }
    }
    return nullptr;
}

class ProtocolDockTest : public MainWindowTest {};

TEST_F(ProtocolDockTest, ShippedHoldingProtocolStartedFromTheDockReachesThePlotWindow) {
    auto window = shownWindowOn("Dravik Demo");
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    // Voltage clamp first: the dock acts on the voltage list.
    ProtocolList* voltageList = access.protocolDock()->getProtocolList();
    ASSERT_EQ(voltageList, access.voltageList());
    ProtocolWidget* holding = voltageList->findProtocolByName("Holding");
    ASSERT_NE(holding, nullptr);
    voltageList->setCurrentItem(holding);

    // The gap-free consumer draws into the curves the plot window shows and tells it so;
    // these notices run after the window's own.
    int started = 0;
    QObject::connect(voltageList, &ProtocolList::protocolStarted, [&started] { started++; });
    bool plotting = false;
    int notices = 0;
    QObject::connect(access.gapFreePlotConsumer(), &GapFreePlotConsumer::plotting, access.plotWindow(),
                     [&plotting](bool running, ProtocolType_t) { plotting = running; });
    QObject::connect(access.gapFreePlotConsumer(), &GapFreePlotConsumer::plotDataUpdated, access.plotWindow(),
                     [&notices, &plotting] { notices += plotting ? 1 : 0; });
    QPushButton* start = buttonWithTooltip(access.protocolDock(), "Start the selected protocol");
    ASSERT_NE(start, nullptr);
    start->click();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(processUntil([&notices] { return notices >= 3; }));
    // The plot consumers' stimulus reports reach the dock's level label.
    QLabel* level = access.protocolDock()->getLevelLabel();
    EXPECT_TRUE(processUntil([level] { return level->text().startsWith("Vc "); })) << level->text().toStdString();

    // Disconnecting mid-run: the lists' null protocols go to the device, not to the stopped
    // consumers.
    press(*window);
    EXPECT_EQ(access.protocolDock(), nullptr);
    EXPECT_EQ(access.voltageList(), nullptr);
    EXPECT_TRUE(access.consumers().isEmpty());
}

TEST_F(ProtocolDockTest, TeardownCutsTheListsAndTheDockFromThePlotWindowAndConsumersFirst) {
    auto window = makeWindow();
    list(*window, {"Dravik Demo"});
    press(*window);
    MainWindowAccess access{*window};
    const auto counts = [&access] {
        std::map<std::string, int> c;
        countReceivers(access.voltageList(), c);
        countReceivers(access.currentList(), c);
        countReceivers(access.protocolDock(), c);
        return c;
    };
    const std::string voltageStarted = "VoltageProtocolList::protocolStarted(uint,ProtocolWidget*)";
    const std::string currentStarted = "CurrentProtocolList::protocolStarted(uint,ProtocolWidget*)";
    ASSERT_EQ(counts()[voltageStarted], 13);
    access.cutProtocolConnections();
    auto cut = counts();
    // Only the other list's counter still hears of a start.
    EXPECT_EQ(cut[voltageStarted], 1);
    EXPECT_EQ(cut[currentStarted], 1);
    EXPECT_EQ(cut["VoltageProtocolList::protocolSaveRequest(uint,ProtocolWidget*)"], 0);
    EXPECT_EQ(cut["ProtocolDockWidget::markTagTime()"], 0);
    EXPECT_EQ(cut["ProtocolDockWidget::saveTagString(QString)"], 0);
    press(*window);
    EXPECT_EQ(access.deviceLibraries(), 0);
}

} // namespace
