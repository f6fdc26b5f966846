// The program's window on a display, driven by clicks as a person drives it: start-up with the
// device detector listing the demos, a protocol plotted, a recorded run read back by two
// independent readers, connection cycles that leave nothing behind, the four-channel demo, and
// recordings cut short by quitting and by a disconnection that both readers still read.
#include "recordingwatch.h"
#include "windowondisplay.h"

using namespace windowdriver;

namespace {

TEST_F(WindowOnDisplayTest, DemoSessionFromStartUpToQuittingWhileRecording) {
    // The first start of this version: the release notes come first, modal.
    QSettings().remove("Notifications");
    openWindow();
    EXPECT_EQ(dialogs, QStringList{"Release notes"});
    dialogs.clear();
    EXPECT_EQ(window->windowTitle(), "Morvane 1.2.23");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    QStringList menus;
    for (QAction* menu : window->menuBar()->actions()) {
        menus << menu->text();
    }
    EXPECT_EQ(menus, (QStringList{"View", "Analysis", "Preprocessing", "Advanced", "?"}));
    auto* connection = window->findChild<QDockWidget*>("deviceDetectorDw");
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->isVisible());
    EXPECT_EQ(connection->windowTitle(), "Connection");
    // The detector's first list, within 3 s.
    ASSERT_TRUE(processUntil([this] { return combo()->isEnabled() && combo()->count() >= 2; }));
    EXPECT_NE(combo()->findText("Dravik Demo"), -1);
    EXPECT_NE(combo()->findText("Dravik4 Demo"), -1);
    EXPECT_TRUE(button()->isEnabled());
    snapshot(QStringLiteral("window_idle"));

    // A shipped default protocol reaches the live plot: its pulses, as the demo cell has no
    // noise.
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    MainWindowAccess access{*window};
    ASSERT_NO_FATAL_FAILURE(start("Pulse train"));
    EXPECT_TRUE(processUntil([this] { return plottedChannels(plots(), true) == 1; })) << "no current plotted";
    EXPECT_TRUE(processUntil([this] { return plottedChannels(plots(), false) == 1; })) << "no voltage plotted";
    snapshot(QStringLiteral("window_dravik_pulses"), 1500);

    // A recorded run of ten 170 ms sweeps, closed at its end.
    // The tag button is enabled exactly while a recording file is open.
    RecordingWatch recording(dockButton("Adds a tag to the recorded trace"));
    ASSERT_NO_FATAL_FAILURE(start("Steps", "Start and record the selected protocol"));
    ASSERT_TRUE(processUntil([&] { return recording.hasStarted(); })) << "no recording started";
    ASSERT_TRUE(processUntil([&] { return !recording.isRecording(); })) << "the recording never ended";
    const ControlsStatus status = *access.controls()->getControlsStatus();
    click(dockButton("Stop the protocol currently running"));
    EXPECT_TRUE(protocolDock()->getRecordFileButton()->text().contains(RecordName));

    const QStringList files = recordings(recordsettings::defaultRecordPath());
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    const double rate = status.realSamplingRate.getNoPrefixValue();
    for (const char* reader : {"stfio", "neo"}) {
        SCOPED_TRACE(reader);
        const Reading r = readRecording(reader, files[0]);
        EXPECT_EQ(r.names, channelNames(1, 1));
        EXPECT_EQ(r.units, (QStringList{unitOf(status.vcCurrentRange), unitOf(status.vcVoltageRange)}));
        EXPECT_NEAR(r.intervalUs, 1e6 / rate, 1e-3);
        EXPECT_EQ(r.sweepFrames, std::vector<int>(10, int(std::lround(0.170 * rate))));
    }

    ASSERT_NO_FATAL_FAILURE(disconnect());
    EXPECT_NE(qobject_cast<QuarnellLogoWidget*>(window->centralWidget()), nullptr);

    // Three cycles leave the same connections and menus.
    std::vector<std::map<std::string, int>> counts;
    std::vector<WindowState> states;
    for (int cycle = 0; cycle < 3; cycle++) {
        SCOPED_TRACE(cycle);
        click(button());
        ASSERT_EQ(access.deviceLibraries(), 1);
        counts.push_back(receiverCounts(access));
        states.push_back(stateOf(*window));
        ASSERT_NO_FATAL_FAILURE(disconnect());
        EXPECT_EQ(window->findChildren<QDockWidget*>().size(), 1);
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(counts[0], counts[2]);
    EXPECT_EQ(states[0], states[2]);
    EXPECT_EQ(states[2].menus, menus);

    // Four channels of each kind plotted; then a recording that never ends by itself, cut
    // short by quitting: the file is closed and kept.
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik4 Demo"));
    ASSERT_NO_FATAL_FAILURE(start("Pulse train"));
    EXPECT_TRUE(processUntil([this] { return plottedChannels(plots(), true) == 4; }))
        << plottedChannels(plots(), true) << " currents plotted";
    EXPECT_TRUE(processUntil([this] { return plottedChannels(plots(), false) == 4; }))
        << plottedChannels(plots(), false) << " voltages plotted";
    snapshot(QStringLiteral("window_dravik4_pulses"), 1500);
    ASSERT_NO_FATAL_FAILURE(start("Holding", "Start and record the selected protocol"));
    const QString path = awaitSamplesInNewFile(files);
    const ControlsStatus status4 = *access.controls()->getControlsStatus();
    window->close();
    window.reset();
    QCoreApplication::processEvents();
    expectGapFreeReadBack(path, 4, 4, status4);
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
}

TEST_F(WindowOnDisplayTest, DisconnectingMidRecordingLeavesAReadableFile) {
    openWindow();
    ASSERT_TRUE(processUntil([this] { return combo()->findText("Dravik Demo") >= 0; }));
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    MainWindowAccess access{*window};
    ASSERT_NO_FATAL_FAILURE(start("Holding", "Start and record the selected protocol"));
    const QString path = awaitSamplesInNewFile({});
    const ControlsStatus status = *access.controls()->getControlsStatus();
    ASSERT_NO_FATAL_FAILURE(disconnect());
    expectGapFreeReadBack(path, 1, 1, status);
    window.reset();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
}

} // namespace
