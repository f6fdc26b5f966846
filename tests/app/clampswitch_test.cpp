// Clamp-mode switching on "Dravik Demo": every transition between voltage, zero-current and
// current clamp as the user sees it (protocols stopped, inhibited or started, tuners, the hold
// dock's title, disabled docks, the recorded modality), the device calls of each switch as the
// switch table lists them, the voltage tuner's state across current clamp, and the deferred
// front-end switch of current clamp.
#include <algorithm>
#include <functional>
#include <set>

#include "clampbuttons.h"
#include "clampswitchtable.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "holdingcontroldockwidget.h"
#include "holdingcontrolwidget.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "protocolrows.h"
#include "protocolwidget.h"

namespace {

using namespace ClampSwitch;

// Prefix given to dvkCommLib::Measurement when the fake zero-current report is built and again
// when the stop protocol's hold is converted back, so the -65.0 comparison is made in the unit the
// value was written in.
constexpr int MilliPrefix = 4;

// What a protocol list started, by kind.
QString kindOf(ProtocolList* list, ProtocolWidget* protocol) {
    // The null check comes first, so a null protocol reads "null" whatever list it belongs to. The
    // two zero-hold protocols are matched by identity against this list. Anything else is reported
    // by its name.
    if (protocol->isNullProtocol()) {
        return "null";
    }
    if (protocol == list->getIhold0Protocol()) {
        return "ihold0";
    }
    if (protocol == list->getVhold0Protocol()) {
        return "vhold0";
    }
    return protocol->getName();
}

// Fixture on a shown window connected to the demo device. It logs, per list, the kind of every
// protocol started, so each test can compare the exact start sequence one switch causes.
class ClampSwitchTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window = shownWindowOn("Dravik Demo");
        MainWindowAccess access{*window};
        ASSERT_NE(access.controls(), nullptr);
        ASSERT_NE(access.voltageHoldWidget(), nullptr);
        ASSERT_NE(access.currentHoldWidget(), nullptr);
        // Each list feeds its own log. The lambda captures the list and the target log by value
        // because the loop variables go out of scope while the connection lives on.
        for (ProtocolList* list : {access.voltageList(), access.currentList()}) {
            QStringList* into = list == access.voltageList() ? &voltageStarts : &currentStarts;
            QObject::connect(list, &ProtocolList::protocolStarted, [list, into](unsigned int, ProtocolWidget* p) {
                *into << kindOf(list, p);
            });
        }
    }
    void TearDown() override { window.reset(); }

    MainWindowAccess access() { return MainWindowAccess{*window}; }
    // Mode numbers are 0 voltage clamp, 1 zero-current clamp and 2 current clamp. The table test's
    // expected array, indexed by target mode, uses the same order.
    int modality() { return access().controls()->getControlsStatus()->clampingModality; }

    // The logs are cleared first, so afterwards they hold only what this switch started. The
    // checks that follow each call read the result right away and need the switch to take effect
    // within this call.
    void switchTo(int mode) {
        voltageStarts.clear();
        currentStarts.clear();
        requestClampMode(access().controls(), mode);
    }

    std::set<QString> disabledDocks() { return access().disabledDockNames(); }

    std::unique_ptr<MainWindow> window;
    QStringList voltageStarts;
    QStringList currentStarts;
};

// The rows are chained: each row's from is the previous row's to, starting in voltage clamp.
// Together the nine rows cover all nine from/to pairs, staying put included, on one window. For
// example, 0 -> 1 starts the voltage list's null protocol and the current list's ihold0, and
// inhibits both lists.
TEST_F(ClampSwitchTest, EachTransitionOnTheDemoAndNothingForTheModeInForce) {
    // Only zero-current clamp disables docks. Every other target must leave the set of disabled
    // docks empty.
    const std::set<QString> zeroCurrentDisabled{"holdCtrlDw", "compensationsDw", "protocolDw"};
    const struct {
        int from;
        int to;
        QStringList voltageStarts;
        QStringList currentStarts;
        bool inhibited;
        bool voltageTunerShown;
        bool currentTunerShown;
        QString title;
        bool pending;
    } cases[] = {
        {0, 0, {}, {}, false, true, false, "V-Hold tuner", false},
        {0, 1, {"null"}, {"ihold0"}, true, true, false, "V-Hold tuner", false},
        {1, 1, {}, {}, true, true, false, "V-Hold tuner", false},
        // Leaving zero-current clamp stops the current list, and so does entering current clamp.
        {1, 2, {}, {"null", "null"}, false, false, true, "I-Hold tuner", true},
        {2, 2, {}, {}, false, false, true, "I-Hold tuner", false},
        {2, 0, {"null"}, {"null"}, false, true, false, "V-Hold tuner", false},
        {0, 2, {"null"}, {"null"}, false, false, true, "I-Hold tuner", true},
        {2, 1, {}, {"null", "ihold0"}, true, false, true, "I-Hold tuner", false},
        {1, 0, {"null"}, {"null"}, false, true, false, "V-Hold tuner", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        // An assert rather than an expect ends the loop once the chain breaks, since every later
        // row would start from the wrong mode.
        ASSERT_EQ(modality(), c.from);
        switchTo(c.to);
        MainWindowAccess a = access();
        EXPECT_EQ(voltageStarts, c.voltageStarts);
        EXPECT_EQ(currentStarts, c.currentStarts);
        EXPECT_EQ(rowsInhibited(a.voltageList()), c.inhibited);
        EXPECT_EQ(rowsInhibited(a.currentList()), c.inhibited);
        // Where rows are not inhibited, the stricter per-row check also runs.
        if (!c.inhibited) {
            EXPECT_TRUE(noRowInhibited(a.voltageList()));
            EXPECT_TRUE(noRowInhibited(a.currentList()));
        }
        EXPECT_EQ(a.voltageHoldWidget()->isVisible(), c.voltageTunerShown);
        EXPECT_EQ(a.currentHoldWidget()->isVisible(), c.currentTunerShown);
        EXPECT_EQ(a.holdDock()->windowTitle(), c.title);
        EXPECT_EQ(disabledDocks(), c.to == 1 ? zeroCurrentDisabled : std::set<QString>{});
        EXPECT_EQ(modality(), c.to);
        // Only entering current clamp from another mode leaves a current application pending.
        // Staying in current clamp (2 -> 2) clears it, matching the ClearPendingCurrent step the
        // table gives an unchanged mode.
        EXPECT_EQ(a.pendingCurrentApplication(), c.pending);
        // The dock acts on the list of the mode in force.
        EXPECT_EQ(a.protocolDock()->getProtocolList(), c.to == 0 ? a.voltageList() : a.currentList());
    }
}

// For each starting activation and each way out (1 or 2), the tuner leaves voltage clamp, passes
// through the other non-voltage mode and comes back. 3 - away turns 1 into 2 and 2 into 1. Neither
// tuner may be active while away.
TEST_F(ClampSwitchTest, TheVoltageTunerComesBackAsItWasLeft) {
    window->resize(1600, 1000);
    // The predicate never holds, so this just runs the event loop for the full 50 ms. That lets
    // the resize settle before the reference size is taken.
    processUntil([] { return false; }, 50);
    const QSize size = window->size();
    for (bool active : {true, false}) {
        for (int away : {1, 2}) {
            SCOPED_TRACE(QString("active %1, away in %2").arg(active).arg(away).toStdString());
            access().voltageHoldWidget()->activate(active);
            switchTo(away);
            EXPECT_FALSE(access().voltageHoldWidget()->isActivated());
            EXPECT_FALSE(access().currentHoldWidget()->isActivated());
            // Through the other mode away from voltage clamp, too.
            switchTo(3 - away);
            switchTo(0);
            EXPECT_EQ(access().voltageHoldWidget()->isActivated(), active);
            EXPECT_FALSE(access().currentHoldWidget()->isActivated());
            // One tuner at a time: the hold dock never needs room for both.
            processUntil([] { return false; }, 50);
            EXPECT_EQ(window->size(), size);
        }
    }
}

// Both ways of applying a current in current clamp must start the voltage list's stop protocol
// once, at the resting potential last reported in zero-current clamp. Both must also clear the
// pending application.
TEST_F(ClampSwitchTest, CurrentClampSwitchesTheFrontEndOnceACurrentIsApplied) {
    const struct {
        const char* what;
        std::function<void(MainWindowAccess)> apply;
    } triggers[] = {
        {"the current tuner's activation", [](MainWindowAccess a) { a.currentHoldWidget()->activate(true); }},
        {"a current protocol",
         [](MainWindowAccess a) {
             a.currentList()->setCurrentItem(a.currentList()->findProtocolByName("Holding"));
             a.currentList()->onStartProtocol(false);
         }},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.what);
        // The resting potential the zero-current clamp measured.
        switchTo(1);
        // The resting potential arrives as a noise report with a single voltage mean of -65.0. It
        // is emitted while still in zero-current clamp, before the switch to current clamp.
        NoiseReportResult_t result;
        result.voltageMeans = {dvkCommLib::Measurement{-65.0, MilliPrefix, "V"}};
        emit access().controls()->noiseReportResult(result);
        switchTo(2);
        ASSERT_TRUE(access().pendingCurrentApplication());

        // The voltage list's stop protocol runs at the resting potential, once.
        voltageStarts.clear();
        ProtocolWidget* stop = nullptr;
        // The connection is removed right after the trigger because its lambda holds a reference
        // to this pass's local stop.
        const QMetaObject::Connection seen = QObject::connect(
            access().voltageList(), &ProtocolList::protocolStarted,
            [&stop](unsigned int, ProtocolWidget* p) { stop = p; });
        trigger.apply(access());
        QObject::disconnect(seen);
        EXPECT_EQ(voltageStarts, QStringList{"null"});
        ASSERT_NE(stop, nullptr);
        dvkCommLib::Measurement hold = stop->getHold();
        // The hold is converted to the same prefix before comparing, whatever prefix the stop
        // protocol stored it with.
        hold.convertValue(MilliPrefix);
        EXPECT_NEAR(hold.value, -65.0, 1e-9);
        EXPECT_FALSE(access().pendingCurrentApplication());

        // Applied once: a further report does not run it again.
        voltageStarts.clear();
        // Emitting currentApplied directly stands for a further report. With nothing left pending,
        // no voltage protocol may start.
        emit access().currentList()->currentApplied();
        EXPECT_TRUE(voltageStarts.isEmpty());
        // The tuner is deactivated and voltage clamp restored, so the next trigger starts from the
        // same state as the first.
        access().currentHoldWidget()->activate(false);
        switchTo(0);
    }
}

// Leaving current clamp before any current is applied drops the pending application. Voltage
// clamp's gap-free null protocol keeps the hold it had, compared after converting to its original
// prefix.
TEST_F(ClampSwitchTest, LeavingCurrentClampBeforeACurrentLeavesNothingPending) {
    switchTo(2);
    ASSERT_TRUE(access().pendingCurrentApplication());
    dvkCommLib::Measurement before = access().voltageList()->getNullProtocol(ProtocolTypeGapFree)->getHold();
    switchTo(0);
    EXPECT_FALSE(access().pendingCurrentApplication());
    // Only voltage clamp's own stop protocol ran, at the level it had.
    EXPECT_EQ(voltageStarts, QStringList{"null"});
    dvkCommLib::Measurement after = access().voltageList()->getNullProtocol(ProtocolTypeGapFree)->getHold();
    after.convertValue(before.prefix);
    EXPECT_DOUBLE_EQ(after.value, before.value);
}

TEST_F(ClampSwitchTest, RecordingTheZeroCurrentProtocolAndStoppingIt) {
    switchTo(1);
    ProtocolWidget* started = nullptr;
    bool recorded = false;
    // Each start overwrites started and recorded. After recordI0(false) they describe the last
    // start: ihold0 run again without the recording consumer.
    QObject::connect(access().currentList(), &ProtocolList::protocolStarted,
                     [&](unsigned int, ProtocolWidget* p) {
                         started = p;
                         recorded = p->consumerRequested(ProtocolConsumerRecording);
                     });
    currentStarts.clear();
    emit access().controls()->recordI0(true);
    EXPECT_EQ(currentStarts, QStringList{"ihold0"});
    EXPECT_TRUE(recorded);
    currentStarts.clear();
    emit access().controls()->recordI0(false);
    EXPECT_EQ(currentStarts, (QStringList{"null", "ihold0"}));
    ASSERT_NE(started, nullptr);
    EXPECT_FALSE(recorded);
}

// The device calls of each switch, in the order the amplifier gets them.
TEST(ClampSwitchTable, DeviceCallsOfEachSwitch) {
    // Voltage clamp's list differs from the other two in using VcCurrentRangeInForce rather than
    // VcCurrentRangeLast.
    const Steps toVoltageClamp{VcCurrentRangeInForce, CurrentStimulusOff, VoltageReaderOff,
                               CurrentReaderOn,       VoltageStimulusOn,  VoltageClampSources};
    const Steps toZeroCurrentClamp{VcCurrentRangeLast, VoltageStimulusOff, CurrentReaderOff,
                                   CurrentStimulusOff, VoltageReaderOn,    CurrentClampSources};
    // The current stimulus waits for a current to be applied.
    const Steps toCurrentClamp{VcCurrentRangeLast, VoltageStimulusOff, CurrentReaderOff, VoltageReaderOn,
                               CurrentClampSources};
    // stepsOf mixes device calls with steps meant for other objects. Filtering through this set
    // keeps only the amplifier calls, in their order.
    const std::set<Step_t> deviceSteps{VcCurrentRangeInForce, VcCurrentRangeLast, VoltageStimulusOn,
                                       VoltageStimulusOff,    CurrentStimulusOn,  CurrentStimulusOff,
                                       VoltageReaderOn,       VoltageReaderOff,   CurrentReaderOn,
                                       CurrentReaderOff,      VoltageClampSources, CurrentClampSources};
    const Steps* expected[ModesNum] = {&toVoltageClamp, &toZeroCurrentClamp, &toCurrentClamp};
    for (int from = 0; from < ModesNum; from++) {
        for (int to = 0; to < ModesNum; to++) {
            SCOPED_TRACE(QString("%1 -> %2").arg(from).arg(to).toStdString());
            Steps calls;
            for (Step_t step : stepsOf(from, to)) {
                if (deviceSteps.count(step) > 0) {
                    calls.push_back(step);
                }
            }
            // The calls depend only on the target mode, and an unchanged mode sends none.
            EXPECT_EQ(calls, from == to ? Steps{} : *expected[to]);
        }
    }
}

// Where the steps that several objects see fall: the mode is recorded once the device calls
// are sent, and every real switch ends with the same tail; the mode in force changes nothing
// but a pending current application.
TEST(ClampSwitchTable, ModeRecordedAfterTheDeviceCallsThenTheTail) {
    // Every real switch must end with these three steps, in this order.
    const Steps tail{ProtocolDockModality, PlotWindowModality, DisableTrigger};
    for (int from = 0; from < ModesNum; from++) {
        for (int to = 0; to < ModesNum; to++) {
            SCOPED_TRACE(QString("%1 -> %2").arg(from).arg(to).toStdString());
            const Steps steps = stepsOf(from, to);
            if (from == to) {
                EXPECT_EQ(steps, to == 0 ? Steps{} : Steps{ClearPendingCurrent});
                continue;
            }
            ASSERT_GE(steps.size(), tail.size());
            EXPECT_EQ(Steps(steps.end() - 3, steps.end()), tail);
            // A step that is absent yields steps.size(). That can never equal sources + 1, so a
            // missing sources or modality step also fails.
            const auto at = [&steps](Step_t step) { return std::find(steps.begin(), steps.end(), step) - steps.begin(); };
            // Voltage clamp is entered through VoltageClampSources, and both current-carrying
            // modes through CurrentClampSources. This matches the device call lists above.
            const auto sources = to == 0 ? at(VoltageClampSources) : at(CurrentClampSources);
            EXPECT_EQ(at(CompensationsModality), sources + 1);
            EXPECT_EQ(at(RecordModality), sources + 2);
        }
    }
}

} // namespace
