#ifndef TESTS_XVFB_WINDOWONDISPLAY_H
#define TESTS_XVFB_WINDOWONDISPLAY_H

// The program's own window on a display, with the device detector listing devices itself, and
// the steps a person takes in it: connect a demo, start a protocol, find a new recording.

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "appversion.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "datawriterconsumer.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "plottab.h"
#include "programfiles.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "receivercounts.h"
#include "recordingreadback.h"
#include "recordsettings.h"
#include "screenfilling.h"
#include "windowdriver.h"
#include "windowsonscreen.h"

namespace windowdriver {

const QString RecordName = QStringLiteral("xvfbrun");

class WindowOnDisplayTest : public WindowTestBase {
protected:
    WindowOnDisplayTest() {
        nonModalWatch.setInterval(5);
        QObject::connect(&nonModalWatch, &QTimer::timeout, [this] { seeNonModalBoxes(); });
        nonModalWatch.start();
    }

    void SetUp() override {
        // The shipped protocols as they ship, whatever an earlier test of this home edited.
        QDir(programfiles::folder()).removeRecursively();
        WindowTestBase::SetUp();
        // As the program does from its start.
        keepShownWindowsOnScreen(programWindows);
        QSettings().setValue(QString::fromLatin1(recordsettings::NameKey), RecordName);
        QDir(recordsettings::defaultRecordPath()).removeRecursively();
        QDir().mkpath(recordsettings::defaultRecordPath());
    }

    // The window as the program builds it, with the detector listing devices itself.
    void openWindow() {
        window = std::make_unique<MainWindow>();
        showMaximizedFillingScreen(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QComboBox* combo() { return deviceCombo(*window); }
    QPushButton* button() { return connectButton(*window); }
    ProtocolDockWidget* protocolDock() { return window->findChild<ProtocolDockWidget*>("protocolDw"); }
    QPushButton* dockButton(const char* tooltip) {
        return buttonWithTooltip(protocolDock(), QString::fromLatin1(tooltip));
    }
    PlotTab* plots() { return qobject_cast<PlotTab*>(window->centralWidget()); }
    // The protocol runs on: the plot consumers take it, whatever became of its recording.
    bool runGoesOn() {
        for (DeviceDataConsumer* consumer : MainWindowAccess{*window}.consumers()) {
            if (dynamic_cast<DataWriterConsumer*>(consumer) == nullptr && consumer->isConsuming()) {
                return true;
            }
        }
        return false;
    }

    void connectTo(const QString& demo) {
        choose(combo(), demo);
        click(button());
        ASSERT_EQ(button()->text(), "Disconnect");
        ASSERT_NE(plots(), nullptr);
        ASSERT_NE(protocolDock(), nullptr);
        // What a person clicks next is where the restored arrangement puts it.
        MainWindowAccess access{*window};
        ASSERT_TRUE(processUntil([&access] { return !access.layoutRestorePending(); }));
    }

    void disconnect() {
        click(button());
        ASSERT_EQ(button()->text(), "Connect");
        ASSERT_EQ(protocolDock(), nullptr);
    }

    void start(const QString& protocol, const char* how = "Start the selected protocol") {
        selectProtocol(protocolDock()->getProtocolList(), protocol);
        click(dockButton(how));
    }

    // The one file that is not among `before`, once samples have reached it: a gap-free
    // recording stays open until something closes it.
    QString awaitSamplesInNewFile(const QStringList& before) {
        QPushButton* tag = dockButton("Adds a tag to the recorded trace");
        EXPECT_TRUE(processUntil([tag] { return tag->isEnabled(); })) << "no recording started";
        QString path;
        qint64 first = -1;
        EXPECT_TRUE(processUntil([&] {
            for (const QString& file : recordings(recordsettings::defaultRecordPath())) {
                if (!before.contains(file)) {
                    path = file;
                }
            }
            const qint64 size = path.isEmpty() ? -1 : QFileInfo(path).size();
            if (first < 0) {
                first = size;
            }
            return first >= 0 && size > first + 4096;
        })) << "no samples reached a new file";
        return path;
    }

    // Both readers find the channels, units and rate of the recording, and the same samples.
    static void expectGapFreeReadBack(const QString& path, int currents, int voltages, const ControlsStatus& status) {
        QStringList units;
        for (int i = 0; i < currents + voltages; i++) {
            units << unitOf(i < currents ? status.vcCurrentRange : status.vcVoltageRange);
        }
        const double rate = status.realSamplingRate.getNoPrefixValue();
        long long frames[2] = {0, 0};
        int k = 0;
        for (const char* reader : {"stfio", "neo"}) {
            SCOPED_TRACE(reader);
            const Reading r = readRecording(reader, path);
            EXPECT_EQ(r.names, channelNames(currents, voltages));
            EXPECT_EQ(r.units, units);
            EXPECT_NEAR(r.intervalUs, 1e6 / rate, 1e-3);
            frames[k++] = r.frames();
        }
        EXPECT_GT(frames[0], 0);
        EXPECT_EQ(frames[0], frames[1]);
    }

    QObject programWindows;
    std::unique_ptr<MainWindow> window;
    QStringList dialogs;
    // Every message box seen, with its text, and whether the main window is its parent.
    struct Box {
        QString text;
        bool overWindow = false;
    };
    std::vector<Box> boxes;
    ModalAnswerer answerer{[this](QDialog* dialog) {
        dialogs << dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            boxes.push_back({box->text(), window != nullptr && box->parentWidget() == window.get()});
            if (onBox) {
                onBox(box);
            }
        }
    }};
    std::function<void(QMessageBox*)> onBox;
    // Boxes that leave the window usable are seen as they open, and left open as a person may.
    std::vector<QPointer<QMessageBox>> nonModalSeen;
    QTimer nonModalWatch;
    void seeNonModalBoxes() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box == nullptr || !box->isVisible() || box->isModal() || box->windowModality() != Qt::NonModal
                || std::find(nonModalSeen.begin(), nonModalSeen.end(), box) != nonModalSeen.end()) {
                continue;
            }
            nonModalSeen.emplace_back(box);
            boxes.push_back({box->text(), window != nullptr && box->parentWidget() == window.get()});
            if (onBox) {
                onBox(box);
            }
        }
    }
};

} // namespace windowdriver

#endif
