// The device calls behind clamp-mode switching, on both demos, in the order the amplifier gets
// them: the front end each mode sets up, the deferred switch once a current is applied, and the
// holding tuners, which address every channel at once.
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "clampbuttons.h"
#include "commlib.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "devicecallrecorder.h"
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
        recorder.take();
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

    std::unique_ptr<MainWindow> window;
    DeviceCallRecorder recorder;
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

INSTANTIATE_TEST_SUITE_P(BothDemos, ClampDeviceCallsTest, testing::ValuesIn(DemosWithChannels),
                         [](const testing::TestParamInfo<DemoChannels>& info) {
                             return info.param.channels == 1 ? std::string("Dravik") : std::string("Dravik4");
                         });

} // namespace
