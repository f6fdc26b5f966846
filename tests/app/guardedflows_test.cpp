// The flows that disable docks while the device works: the offset compensation on each demo,
// a report nobody waits for, the firmware reset, a refused call (the override the demos lack,
// a channel the device does not have) and an answer that never comes.
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "compensationdisplay.h"
#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "devicedataproducer.h"
#include "errortexts.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "offsetcompensationwidget.h"
#include "protocollist.h"
#include "protocolrows.h"
#include "protocolwidget.h"

namespace {

// The four docks the offset compensation and the firmware reset disable while they wait.
const std::set<QString> Guarded{"holdCtrlDw", "compensationsDw", "controlsDw", "protocolDw"};


class GuardedFlowsTest : public WindowTestBase {
protected:
    // The window goes first, so anything it logs while ending still reaches the kept handler. When
    // keepWarnings() was never called, previousHandler is null, and installing null restores Qt's
    // default handler.
    void TearDown() override {
        window.reset();
        qInstallMessageHandler(previousHandler);
    }

    void connectTo(const std::string& demo) {
        window = shownWindowOn(QString::fromStdString(demo));
    }

    // A fresh accessor on each call, built over the current window.
    MainWindowAccess access() { return MainWindowAccess{*window}; }

    std::set<QString> disabledDocks() { return access().disabledDockNames(); }

    // The text of the compensation display inside the offset group, which reads "OFF" before any
    // compensation.
    QString offsetReadout() {
        auto* group = access().compensations()->findChild<OffsetCompensationWidget*>();
        return group->findChild<CompensationDisplay*>()->text();
    }

    // Clicks the first button with that label and stops there; the test fails if there is no such
    // button.
    void pressCompensate() {
        for (QPushButton* button : access().compensations()->findChildren<QPushButton*>()) {
            if (button->text() == "Offset compensation") {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no offset compensation button";
    }

    // Follows the menus Advanced, Reset, FW and then Apply.
    void applyFirmwareReset() {
        QMenu* reset = actionNamed(menuNamed(*window, "Advanced"), "Reset")->menu();
        actionNamed(actionNamed(reset, "FW")->menu(), "Apply")->trigger();
    }

    // False if the wait ends while some dock is still disabled.
    bool awaitDocksEnabled() {
        return processUntil([this] { return disabledDocks().empty(); });
    }

    // The window's warnings about missing answers, kept for the test.
    void keepWarnings() {
        warnings().clear();
        // The lambda captures nothing, so it converts to the function pointer QtMessageHandler
        // needs. While it is installed, every other message is dropped.
        previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && text.startsWith("No answer from the device")) {
                warnings() << text;
            }
        });
    }
    // A function-local static, because the captureless handler cannot reach the fixture's members.
    static QStringList& warnings() {
        static QStringList kept;
        return kept;
    }

    std::unique_ptr<MainWindow> window;
    QtMessageHandler previousHandler = nullptr;
    // Each box, with the docks' state while it is open.
    struct Box {
        QString text;
        std::set<QString> disabledWhileOpen;
        bool voltageListHeld;
    };
    QVector<Box> boxes;
    // Called for each modal dialog it is handed. It records a message box's text, or the dialog's
    // title otherwise, together with the disabled docks and whether the voltage list's rows are
    // inhibited at that moment.
    ModalAnswerer answerer{[this](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        boxes.append({box != nullptr ? box->text() : dialog->windowTitle(), disabledDocks(),
                      rowsInhibited(access().voltageList())});
    }};
};

TEST_F(GuardedFlowsTest, OffsetCompensationOnEachDemoDisablesTheFourDocksUntilTheAnswer) {
    for (const std::string& demo : DemoNames) {
        SCOPED_TRACE(demo);
        connectTo(demo);
        ASSERT_EQ(offsetReadout(), "OFF");
        QStringList voltageStarts;
        // Notes whether each start on the voltage list is its Vhold0 protocol.
        QObject::connect(access().voltageList(), &ProtocolList::protocolStarted,
                         [this, &voltageStarts](unsigned int, ProtocolWidget* p) {
                             voltageStarts << (p == access().voltageList()->getVhold0Protocol() ? "vhold0" : "other");
                         });
        pressCompensate();
        EXPECT_EQ(disabledDocks(), Guarded);
        EXPECT_TRUE(rowsInhibited(access().voltageList()));
        // The compensation starts exactly one voltage protocol, and that one is Vhold0.
        EXPECT_EQ(voltageStarts, QStringList{"vhold0"});
        ASSERT_TRUE(awaitDocksEnabled());
        // The readout shows the value the demo answers with.
        EXPECT_TRUE(offsetReadout().contains("13.2")) << offsetReadout().toStdString();
        EXPECT_FALSE(rowsInhibited(access().voltageList()));
        EXPECT_FALSE(access().answerDeadline(DisablerOffsetCompensation)->isRunning());
        EXPECT_TRUE(boxes.isEmpty());
        // Disconnects before the next demo gets its own window.
        press(*window);
    }
}

TEST_F(GuardedFlowsTest, AReportWithNothingPendingChangesNothing) {
    connectTo("Dravik Demo");
    // An inhibited list stays so: the report is not the end of anything.
    access().voltageList()->inhibitProtocols(true);
    window->onOffsetCompensated(0, 42.0);
    EXPECT_EQ(offsetReadout(), "OFF");
    EXPECT_TRUE(disabledDocks().empty());
    EXPECT_TRUE(rowsInhibited(access().voltageList()));
    // Nor does the answer to an inquiry.
    window->onOffsetInquiry(0);
    // The condition never holds, so events are processed for the whole wait, giving any answer to
    // the inquiry time to arrive.
    processUntil([] { return false; }, 200);
    EXPECT_EQ(offsetReadout(), "OFF");
    EXPECT_TRUE(disabledDocks().empty());
}

TEST_F(GuardedFlowsTest, FirmwareResetDisablesTheDocksUntilTheDemoAnswersThenSendsEveryOption) {
    connectTo("Dravik Demo");
    EXPECT_TRUE(actionNamed(menuNamed(*window, "Advanced"), "Reset")->isEnabled());
    // Compensating first gives the reset a value to clear, which is why the readout returns to
    // "OFF" below.
    pressCompensate();
    ASSERT_TRUE(awaitDocksEnabled());
    ASSERT_NE(offsetReadout(), "OFF");

    // Each option the controls dock announces once the device took it again.
    ControlsDockWidget* controls = access().controls();
    std::map<std::string, int> announced;
    // Makes, for each option, a slot that bumps its counter. The option name is captured by value
    // and the map by reference.
    const auto count = [&announced](const char* option) { return [&announced, option] { announced[option]++; }; };
    QObject::connect(controls, &ControlsDockWidget::samplingRateChanged, count("sampling rate"));
    QObject::connect(controls, &ControlsDockWidget::currentRangeChanged, count("current range"));
    QObject::connect(controls, &ControlsDockWidget::voltageRangeChanged, count("voltage range"));
    QObject::connect(controls, &ControlsDockWidget::filterRatioChanged, count("filter ratio"));
    QObject::connect(controls, &ControlsDockWidget::upsamplingRatioChanged, count("upsampling ratio"));
    applyFirmwareReset();
    EXPECT_EQ(disabledDocks(), Guarded);
    // Nothing is announced while the reset is still pending.
    EXPECT_TRUE(announced.empty());
    ASSERT_TRUE(awaitDocksEnabled());
    EXPECT_EQ(offsetReadout(), "OFF");
    // After the answer, each of the five options is announced exactly once.
    EXPECT_EQ(announced, (std::map<std::string, int>{{"current range", 1}, {"filter ratio", 1}, {"sampling rate", 1},
                                                     {"upsampling ratio", 1}, {"voltage range", 1}}));
    EXPECT_FALSE(access().causeRaised(DisablerFwReset));
    EXPECT_FALSE(access().answerDeadline(DisablerFwReset)->isRunning());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(GuardedFlowsTest, ARefusedCallGivesOneErrorBoxWithTheDocksAlreadyUsable) {
    for (const std::string& demo : DemoNames) {
        SCOPED_TRACE(demo);
        connectTo(demo);
        const int channels = demo == "Dravik4 Demo" ? 4 : 1;
        const struct {
            const char* what;
            std::function<void()> request;
            dvkCommLib::ErrorCodes_t code;
        } cases[] = {
            // The demos have no offset-override register: nothing is sent, nothing would answer.
            {"override", [this] { emit access().compensations()->overrideCompensation(0, {5.0, 4, "V"}); },
             dvkCommLib::ErrorFeatureNotImplemented},
            {"compensation of a channel the device lacks", [this, channels] { window->onCompensateOffset(channels); },
             dvkCommLib::ErrorValueOutOfRange},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Cleared per case, so each case must open its own single box.
            boxes.clear();
            c.request();
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].text, errorBoxText(commLibCode2error(c.code), commLibCode2info(c.code)));
            // The box opens after the docks are usable again: no guarded dock is disabled while it
            // is open.
            EXPECT_TRUE(boxes[0].disabledWhileOpen.empty());
            EXPECT_FALSE(boxes[0].voltageListHeld);
            EXPECT_FALSE(access().causeRaised(DisablerOffsetCompensation));
            EXPECT_FALSE(access().answerDeadline(DisablerOffsetCompensation)->isRunning());
            EXPECT_EQ(offsetReadout(), "OFF");
        }
        press(*window);
    }
}

TEST_F(GuardedFlowsTest, AWithheldOffsetAnswerUnwindsWhenTheWaitIsOver) {
    connectTo("Dravik Demo");
    // The default wait is 5000, before the test shortens it.
    EXPECT_EQ(access().answerDeadline(DisablerOffsetCompensation)->interval(), 5000);
    // The answer is lost on its way to the window.
    QObject::disconnect(access().producer(), &DeviceDataProducer::offsetCompensated, window.get(),
                        &MainWindow::onOffsetCompensated);
    keepWarnings();
    // Shortened, so the expiry comes soon after the press.
    access().answerDeadline(DisablerOffsetCompensation)->setInterval(50);
    pressCompensate();
    EXPECT_EQ(disabledDocks(), Guarded);
    ASSERT_TRUE(awaitDocksEnabled());
    EXPECT_FALSE(rowsInhibited(access().voltageList()));
    EXPECT_FALSE(access().causeRaised(DisablerOffsetCompensation));
    EXPECT_EQ(offsetReadout(), "OFF");
    // One warning, naming the flow that went unanswered.
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings()[0].contains("offset compensation")) << warnings()[0].toStdString();
    EXPECT_TRUE(boxes.isEmpty());
    // An answer that comes after all changes nothing.
    window->onOffsetCompensated(0, 13.2);
    EXPECT_EQ(offsetReadout(), "OFF");
}

TEST_F(GuardedFlowsTest, AWithheldResetAnswerUnwindsAndSendsTheOptionsAgain) {
    connectTo("Dravik Demo");
    EXPECT_EQ(access().answerDeadline(DisablerFwReset)->interval(), 5000);
    // The reset's answer is cut off on its way to the window.
    QObject::disconnect(access().producer(), &DeviceDataProducer::enableGuiControls, window.get(),
                        &MainWindow::onEnableGuiControls);
    keepWarnings();
    int rates = 0;
    QObject::connect(access().controls(), &ControlsDockWidget::samplingRateChanged, [&rates] { rates++; });
    applyFirmwareReset();
    // The answer would have been handled by now.
    processUntil([] { return false; }, 200);
    EXPECT_EQ(disabledDocks(), Guarded);
    EXPECT_TRUE(access().answerDeadline(DisablerFwReset)->isRunning());
    // Expiring at once ends the wait: the docks come back and the options are sent again, so one
    // sampling rate is announced.
    access().answerDeadline(DisablerFwReset)->expireNow();
    EXPECT_TRUE(disabledDocks().empty());
    EXPECT_EQ(rates, 1);
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings()[0].contains("firmware reset")) << warnings()[0].toStdString();
    // A late answer finds nothing to end.
    EXPECT_FALSE(window->onEnableGuiControls(DisablerFwReset));
    EXPECT_EQ(rates, 1);
}

TEST_F(GuardedFlowsTest, AWaitThatOutlivesTheDeviceTouchesNothing) {
    connectTo("Dravik Demo");
    QObject::disconnect(access().producer(), &DeviceDataProducer::offsetCompensated, window.get(),
                        &MainWindow::onOffsetCompensated);
    AnswerDeadline* deadline = access().answerDeadline(DisablerOffsetCompensation);
    pressCompensate();
    ASSERT_TRUE(deadline->isRunning());
    // Disconnects while the deadline is still running.
    press(*window);
    // Installed after the disconnection, so only what the expiry itself logs is checked.
    keepWarnings();
    deadline->expireNow();
    EXPECT_TRUE(warnings().isEmpty());
    // The next connection starts with usable docks.
    list(*window, DemoNames);
    press(*window);
    EXPECT_TRUE(disabledDocks().empty());
}

} // namespace
