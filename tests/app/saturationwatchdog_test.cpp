// The watchdog against a voltage front end stuck in saturation: five voltage-channel reports
// within one window in current clamp open one warning; anything else is not counted; and a
// device list that drops the device while the warning is open leaves nothing to act on.
#include <QMessageBox>

#include <functional>

#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "devicedataproducer.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"

namespace {

const QString WarningText = "The voltage is saturating.\nPlease try to reduce the applied currents.";

class SaturationWatchdogTest : public WindowTestBase {
protected:
    void SetUp() override {
        WindowTestBase::SetUp();
        window = makeWindow();
        connectDemo(*window, "Dravik4 Demo");
        ASSERT_NE(MainWindowAccess{*window}.controls(), nullptr) << "the demo did not connect";
    }
    void TearDown() override { window.reset(); }

    // Fails the test, rather than crash it, when no device is connected.
    void setModality(int mode) {
        ControlsDockWidget* controls = MainWindowAccess{*window}.controls();
        ASSERT_NE(controls, nullptr) << "no device connected";
        controls->getControlsStatus()->clampingModality = mode;
    }
    void report(int channel, int times) {
        for (int k = 0; k < times; k++) {
            window->onMultimeterPossibleStuck({channel});
        }
    }

    std::unique_ptr<MainWindow> window;
    QStringList boxes;
    // Runs while a box is open, before it is answered.
    std::function<void()> whileOpen;
    ModalAnswerer answerer{[this](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        boxes << (box != nullptr ? box->windowTitle() + "|" + box->text() : dialog->windowTitle());
        if (whileOpen) {
            whileOpen();
        }
    }};
};

TEST_F(SaturationWatchdogTest, OnlyTheFifthVoltageReportInCurrentClampWarns) {
    const int currentChannel = static_cast<int>(MainWindowAccess{*window}.voltageChannels());
    const struct {
        const char* what;
        int mode;
        int channel;
        int reports;
        int boxes;
    } cases[] = {
        {"four voltage reports", 2, 0, 4, 0},
        {"five voltage reports", 2, 3, 5, 1},
        {"nine voltage reports: the count starts again after the box", 2, 0, 9, 1},
        {"current channel", 2, currentChannel, 10, 0},
        {"voltage clamp", 0, 0, 10, 0},
        {"zero-current clamp", 1, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowAccess{*window}.elapseSaturationWindow();
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(setModality(c.mode));
        report(c.channel, c.reports);
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(boxes.first(), "Morvane|" + WarningText);
        }
        // The box sets the front end to current clamp at once.
        EXPECT_FALSE(MainWindowAccess{*window}.pendingCurrentApplication());
    }
}

TEST_F(SaturationWatchdogTest, AnElapsedWindowStartsTheCountAgain) {
    ASSERT_NO_FATAL_FAILURE(setModality(2));
    report(0, 4);
    MainWindowAccess{*window}.elapseSaturationWindow();
    report(0, 4);
    EXPECT_TRUE(boxes.isEmpty());
    report(0, 1);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(SaturationWatchdogTest, ADeviceListWithoutTheDeviceWhileTheWarningIsOpenLeavesNothingToActOn) {
    ASSERT_NO_FATAL_FAILURE(setModality(2));
    whileOpen = [this] { list(*window, {"Dravik Demo"}); };
    report(0, 5);
    whileOpen = nullptr;
    EXPECT_EQ(boxes.size(), 1);
    MainWindowAccess access{*window};
    EXPECT_EQ(access.deviceLibraries(), 0);
    EXPECT_TRUE(access.consumers().isEmpty());
    // Nothing is left pending for the next device's front end.
    EXPECT_FALSE(access.pendingCurrentApplication());
    // A new connection counts from zero again.
    connectDemo(*window, "Dravik4 Demo");
    ASSERT_NO_FATAL_FAILURE(setModality(2));
    boxes.clear();
    report(0, 4);
    EXPECT_TRUE(boxes.isEmpty());
}

} // namespace
