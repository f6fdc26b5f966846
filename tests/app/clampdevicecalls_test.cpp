// The device calls behind clamp-mode switching, on both demos, in the order the amplifier gets
// them: the front end each mode sets up, the deferred switch once a current is applied, and the
// holding tuners, which address every channel at once but are zeroed channel by channel at
// connection. A switch the device refuses is shown, and a switch left pending ends with the
// connection.
#include <QMessageBox>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "clampbuttons.h"
#include "commlib.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "devicecallrecorder.h"
#include "errortexts.h"
#include "holdingcontrolwidget.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "protocollist.h"

namespace {

using DeviceCall::text;
using Calls = std::vector<std::string>;

struct DemoChannels {
    const char* name;
    int channels;
};

void PrintTo(const DemoChannels& demo, std::ostream* out) {
    *out << demo.name;
}

constexpr int Milli = dvkCommLib::UnitPfxNone - 1;
constexpr int Pico = dvkCommLib::UnitPfxNone - 4;

const DemoChannels DemosWithChannels[] = {{"Dravik Demo", 1}, {"Dravik4 Demo", 4}};

Calls join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class ClampDeviceCallsTest : public MainWindowTest, public testing::WithParamInterface<DemoChannels> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window = shownWindowOn(GetParam().name);
        ASSERT_NE(access().controls(), nullptr);
        ASSERT_NE(access().voltageHoldWidget(), nullptr);
        ASSERT_NE(access().currentHoldWidget(), nullptr);
        ASSERT_EQ(access().controls()->getControlsStatus()->clampingModality, 0);
        dvkCommLib::CommLib* library = access().commLib();
        EXPECT_EQ(library->getAvailableChannelsSources(voltageSources, currentSources), dvkCommLib::Success);
        std::vector<dvkCommLib::RangedMeasurement_t> ranges;
        EXPECT_EQ(library->getVCCurrentRanges(ranges), dvkCommLib::Success);
        ASSERT_GT(ranges.size(), 1u);
        lastVcCurrentRange = static_cast<int>(ranges.size()) - 1;
        vcCurrentRangeInForce = access().controls()->getControlsStatus()->vcCurrentRangeIdx;
        // Otherwise a switch could take one for the other unseen.
        ASSERT_NE(vcCurrentRangeInForce, lastVcCurrentRange);
        ASSERT_NE(voltageSources.VoltageFromVoltageClamp, voltageSources.VoltageFromCurrentClamp);
        ASSERT_NE(currentSources.CurrentFromVoltageClamp, currentSources.CurrentFromCurrentClamp);
        connectionCalls = recorder.take();
    }
    void TearDown() override { window.reset(); }

    MainWindowAccess access() { return MainWindowAccess{*window}; }

    // What each mode sets up, step by step.
    Calls voltageClampFrontEnd() const {
        return {text("setVCCurrentRange", vcCurrentRangeInForce),
                text("turnCurrentStimulusOn", false),
                text("turnVoltageReaderOn", false),
                text("turnCurrentReaderOn", true),
                text("turnVoltageStimulusOn", true),
                text("setChannelsSources", voltageSources.VoltageFromVoltageClamp,
                     currentSources.CurrentFromVoltageClamp)};
    }
    Calls zeroCurrentClampFrontEnd() const {
        return {text("setVCCurrentRange", lastVcCurrentRange),
                text("turnVoltageStimulusOn", false),
                text("turnCurrentReaderOn", false),
                text("turnCurrentStimulusOn", false),
                text("turnVoltageReaderOn", true),
                currentClampSources()};
    }
    // The current stimulus waits for a current to be applied.
    Calls currentClampFrontEnd() const {
        return {text("setVCCurrentRange", lastVcCurrentRange),
                text("turnVoltageStimulusOn", false),
                text("turnCurrentReaderOn", false),
                text("turnVoltageReaderOn", true),
                currentClampSources()};
    }
    std::string currentClampSources() const {
        return text("setChannelsSources", voltageSources.VoltageFromCurrentClamp, currentSources.CurrentFromCurrentClamp);
    }
    // Make before break: both stimuli and readers on, then the voltage-clamp ones off.
    static Calls currentApplied() {
        return {text("turnCurrentReaderOn", true),
                text("turnVoltageStimulusOn", true),
                text("turnVoltageReaderOn", true),
                text("turnCurrentStimulusOn", true),
                text("turnVoltageStimulusOn", false),
                text("turnCurrentReaderOn", false)};
    }
    // A tuner set to `value` on every channel at once: the channel count addresses them all.
    std::string voltageTuner(double value) const { return text("setVoltageHoldTuner", GetParam().channels, value); }
    std::string currentTuner(double value) const { return text("setCurrentHoldTuner", GetParam().channels, value); }

    // The front end a switch from `from` to `to` sets up, as in the table of the first test.
    Calls frontEndOf(int from, int to) const {
        if (from == to) {
            return {};
        }
        switch (to) {
        case 0:
            return voltageClampFrontEnd();
        case 1:
            return zeroCurrentClampFrontEnd();
        default:
            return currentClampFrontEnd();
        }
    }

    // Constructed before the window connects, so it sees the connection's calls too.
    DeviceCallRecorder recorder;
    Calls connectionCalls;
    std::unique_ptr<MainWindow> window;
    dvkCommLib::ChannelSources_t voltageSources;
    dvkCommLib::ChannelSources_t currentSources;
    int lastVcCurrentRange = 0;
    int vcCurrentRangeInForce = 0;
};

TEST_P(ClampDeviceCallsTest, EachTransitionThenACurrentApplied) {
    // A tuner that is switched off sends 0 at once.
    const std::string voltageTunerOff = voltageTuner(0.0);
    const std::string currentTunerOff = currentTuner(0.0);
    const struct {
        int from;
        int to;
        Calls switching;
        // Once the current list reports an applied current.
        Calls applied;
    } cases[] = {
        {0, 0, {}, {}},
        {0, 1, join({{voltageTunerOff}, zeroCurrentClampFrontEnd(), {currentTunerOff}}), {}},
        {1, 1, {}, {}},
        {1, 2, currentClampFrontEnd(), currentApplied()},
        {2, 2, {}, {}},
        // The current tuner goes before the voltage tuner comes back as it was left.
        {2, 0, join({voltageClampFrontEnd(), {currentTunerOff, voltageTunerOff}}), {}},
        {0, 2, join({{voltageTunerOff}, currentClampFrontEnd()}), currentApplied()},
        {2, 1, join({zeroCurrentClampFrontEnd(), {currentTunerOff}}), {}},
        {1, 0, join({voltageClampFrontEnd(), {currentTunerOff, voltageTunerOff}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        ASSERT_EQ(access().controls()->getControlsStatus()->clampingModality, c.from);
        requestClampMode(access().controls(), c.to);
        EXPECT_EQ(recorder.take(), c.switching);
        emit access().currentList()->currentApplied();
        EXPECT_EQ(recorder.take(), c.applied);
    }
}

TEST_P(ClampDeviceCallsTest, TheTunersAddressEveryChannel) {
    HoldingControlWidget* voltage = access().voltageHoldWidget();
    voltage->activate(true);
    EXPECT_EQ(recorder.take(), Calls{voltageTuner(0.0)});
    voltage->setValue(dvkCommLib::Measurement{10.0, Milli, "V"});
    EXPECT_EQ(recorder.take(), Calls{voltageTuner(0.01)});

    requestClampMode(access().controls(), 2);
    recorder.take();
    // The current tuner's activation is an applied current: the front end switches after it.
    HoldingControlWidget* current = access().currentHoldWidget();
    current->activate(true);
    EXPECT_EQ(recorder.take(), join({{currentTuner(0.0)}, currentApplied()}));
    current->setValue(dvkCommLib::Measurement{50.0, Pico, "A"});
    EXPECT_EQ(recorder.take(), Calls{currentTuner(50e-12)});
}

// Connection zeroes the holding tuners one channel after the other: a hold the device kept from
// before would otherwise be applied to the cell of that channel unseen.
TEST_P(ClampDeviceCallsTest, ConnectionZeroesTheTunersOfEveryChannel) {
    unsigned int currentChannels = 0;
    unsigned int voltageChannels = 0;
    ASSERT_EQ(access().commLib()->getChannelsNumber(currentChannels, voltageChannels), dvkCommLib::Success);
    ASSERT_EQ(currentChannels, static_cast<unsigned int>(GetParam().channels));
    ASSERT_EQ(voltageChannels, static_cast<unsigned int>(GetParam().channels));
    Calls expected;
    for (int channel = 0; channel < GetParam().channels; channel++) {
        expected.push_back(text("setVoltageHoldTuner", channel, 0.0));
    }
    for (int channel = 0; channel < GetParam().channels; channel++) {
        expected.push_back(text("setCurrentHoldTuner", channel, 0.0));
    }
    Calls tuners;
    for (const std::string& call : connectionCalls) {
        if (call.rfind("setVoltageHoldTuner", 0) == 0 || call.rfind("setCurrentHoldTuner", 0) == 0) {
            tuners.push_back(call);
        }
    }
    EXPECT_EQ(tuners, expected);
}

// Each device call of a switch refused in turn: the window still follows the requested mode,
// and one box tells the user that the amplifier did not take it.
TEST_P(ClampDeviceCallsTest, EveryRefusedSwitchCallIsShownInOneBox) {
    const dvkCommLib::ErrorCodes_t code = dvkCommLib::ErrorSendMessageFailed;
    const QString refusalText = errorBoxText(commLibCode2error(code), commLibCode2info(code));
    QStringList boxes;
    ModalAnswerer answerer([&boxes](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        boxes << (box != nullptr ? box->text() : dialog->windowTitle());
    });
    const int transitions[][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 2}, {2, 1}, {1, 0}};
    for (const auto& [from, to] : transitions) {
        ASSERT_EQ(access().controls()->getControlsStatus()->clampingModality, from);
        const Calls frontEnd = frontEndOf(from, to);
        ASSERT_FALSE(frontEnd.empty());
        for (const std::string& call : frontEnd) {
            SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to) + ", " + call + " refused");
            recorder.refuse(call, code);
            requestClampMode(access().controls(), to);
            recorder.refuse(std::string(), dvkCommLib::Success);
            EXPECT_EQ(access().controls()->getControlsStatus()->clampingModality, to);
            EXPECT_EQ(boxes.join("\n--\n").toStdString(), refusalText.toStdString()) << "one box";
            boxes.clear();
            // Back, answered, for the next call.
            requestClampMode(access().controls(), from);
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n--\n").toStdString();
            boxes.clear();
        }
        requestClampMode(access().controls(), to);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n--\n").toStdString();
    }
}

// A switch to current clamp waits for a current; disconnecting ends the wait, so a current
// applied on the next connection, in voltage clamp, switches nothing.
TEST_P(ClampDeviceCallsTest, APendingCurrentEndsWithTheConnection) {
    requestClampMode(access().controls(), 2);
    ASSERT_TRUE(access().pendingCurrentApplication());
    press(*window);
    ASSERT_EQ(access().session(), nullptr) << "disconnected";
    EXPECT_FALSE(access().pendingCurrentApplication());

    connectDemo(*window, GetParam().name);
    ASSERT_NE(access().controls(), nullptr);
    ASSERT_EQ(access().controls()->getControlsStatus()->clampingModality, 0);
    recorder.take();
    emit access().currentList()->currentApplied();
    EXPECT_EQ(recorder.take(), Calls{});
}

INSTANTIATE_TEST_SUITE_P(BothDemos, ClampDeviceCallsTest, testing::ValuesIn(DemosWithChannels),
                         [](const testing::TestParamInfo<DemoChannels>& info) {
                             return info.param.channels == 1 ? std::string("Dravik") : std::string("Dravik4");
                         });

} // namespace
