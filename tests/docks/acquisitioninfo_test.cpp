// The acquisition info dock (digital filter, bandwidth, data rate, saturation LED) and the
// timer dock.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>

#include "acquisitioninfodockwidget.h"
#include "activationbutton.h"
#include "bandwidth.h"
#include "dockbench.h"
#include "modalanswerer.h"
#include "timerdisplay.h"
#include "timersdockwidget.h"

using dvkCommLib::Measurement;

namespace {

// The rate cases below pair 50000 at prefix 5 with kHz(50), and 0.2 at prefix 7 with kHz(200), so
// one prefix step is a factor of 1000.
Measurement kHz(double value) {
    return Measurement{value, 6, "Hz"};
}

struct FilterCall {
    double cutKHz;
    bool lowPass;
    bool on;
    // Exact comparison of doubles holds because the logged cuts come straight from spin-box values
    // the test sets.
    bool operator==(const FilterCall& o) const { return cutKHz == o.cutKHz && lowPass == o.lowPass && on == o.on; }
};

// Lets gtest print a failing FilterCall readably.
std::ostream& operator<<(std::ostream& os, const FilterCall& c) {
    return os << "(" << c.cutKHz << ", " << (c.lowPass ? "low" : "high") << ", " << (c.on ? "on" : "off") << ")";
}

// The dock with its filter calls logged instead of sent.
class LoggingInfoDock : public AcquisitionInfoDockWidget {
public:
    explicit LoggingInfoDock(dvkCommLib::CommLib* lib) : AcquisitionInfoDockWidget(lib) {}
    std::vector<FilterCall> calls;

protected:
    // Records the call and reports success, so the dock acts as if the device took every filter.
    dvkCommLib::ErrorCodes_t sendDigitalFilter(double cutKHz, bool lowPass, bool on) override {
        calls.push_back({cutKHz, lowPass, on});
        return dvkCommLib::Success;
    }
};

class AcquisitionInfo : public ::testing::Test {
protected:
    // findChild returns the first matching child, so the fixture needs the dock to hold one
    // button, combo box and spin box of these types. demo is declared first, so the library exists
    // when the dock is built.
    AcquisitionInfo() :
        dock(&demo.lib),
        filter(dock.findChild<ActivationButton*>()),
        pass(dock.findChild<QComboBox*>()),
        cut(dock.findChild<QDoubleSpinBox*>()),
        bandwidth(child<QLabel>(dock, "bandwidthLabel")),
        samples(child<QLabel>(dock, "samplesLabel")) {}

    std::string band() const { return bandwidth->text().toStdString(); }
    // setValue does not emit editingFinished, so the test emits it the way a finished edit by the
    // user would.
    void typeCut(double value) {
        cut->setValue(value);
        emit cut->editingFinished();
    }

    DemoLib demo{"Dravik Demo"};
    LoggingInfoDock dock;
    ActivationButton* filter;
    QComboBox* pass;
    QDoubleSpinBox* cut;
    QLabel* bandwidth;
    QLabel* samples;
};

// The upper edge is the rate over the filter ratio (upsampling 1 here): 50 kHz over 2 gives 25. A
// low pass replaces the upper edge with its cut; a high pass sets the lower edge. Edges move
// between prefixes: 0.5 Hz shows as 500 mHz and 1000 kHz as 1 MHz. An edge in plain hertz leaves a
// blank before the unit, hence two spaces.
TEST(BandwidthEdges, CasesOfTheFilter) {
    const struct {
        const char* name;
        DigitalFilterSetting_t filter;
        Measurement rate;
        double filterRatio;
        const char* text;
    } cases[] = {
        {"filter off", {false, true, 10.0}, kHz(50.0), 2.0, "0-25 kHz"},
        {"low pass", {true, true, 10.0}, kHz(50.0), 2.0, "0-10 kHz"},
        {"low pass whatever the rate", {true, true, 10.0}, kHz(200.0), 2.0, "0-10 kHz"},
        {"high pass", {true, false, 1.0}, kHz(50.0), 2.0, "1-25 kHz"},
        {"edge below 1 Hz", {false, true, 1.0}, Measurement{1.0, 5, "Hz"}, 2.0, "0-500 mHz"},
        {"edge of 1 MHz", {false, true, 1.0}, kHz(2000.0), 2.0, "0-1 MHz"},
        {"high pass, low edge in Hz", {true, false, 0.0005}, Measurement{100.0, 5, "Hz"}, 2.0, "0.5-50  Hz"},
        {"no rate yet", {false, true, 1.0}, Measurement{0.0, 5, "Hz"}, 2.0, "0-0  Hz"},
    };
    for (const auto& c : cases) {
        BandwidthEdges_t edges;
        updateBandwidthEdges(edges, c.rate, 1.0, c.filterRatio, c.filter);
        EXPECT_EQ(bandwidthText(edges).toStdString(), c.text) << c.name;
    }
}

// normaliseEdge stops at prefixes 10 and 0 instead of running past the ends, and an infinite value
// still finishes, here at prefix 5.
TEST(BandwidthEdges, NormalisationStopsAtTheEndsOfThePrefixes) {
    Measurement huge{5e6, 10, "Hz"};
    normaliseEdge(huge);
    EXPECT_EQ(huge.prefix, 10);
    EXPECT_EQ(huge.value, 5e6);
    Measurement tiny{1e-6, 0, "Hz"};
    normaliseEdge(tiny);
    EXPECT_EQ(tiny.prefix, 0);
    Measurement infinite{INFINITY, 7, "Hz"};
    normaliseEdge(infinite);
    EXPECT_EQ(infinite.prefix, 5);
}

// The range runs from a fortieth of the rate to nineteen fortieths: 50 kHz gives 1.25 to 23.75.
// Decimals are just enough to show the limits exactly, so 0.03125 needs five, with six as the cap.
// The last two cases show the result does not depend on the rate's prefix.
TEST(CutFrequencyRange, LimitsStepAndDecimalsByRate) {
    const struct {
        Measurement rate;
        double min, max, step;
        int decimals;
    } cases[] = {
        {kHz(5.0), 0.125, 2.375, 0.1, 3},
        {kHz(50.0), 1.25, 23.75, 1.0, 2},
        {kHz(200.0), 5.0, 95.0, 1.0, 0},
        {kHz(1.25), 0.03125, 0.59375, 0.01, 5},
        {Measurement{50000.0, 5, "Hz"}, 1.25, 23.75, 1.0, 2},
        {Measurement{0.2, 7, "Hz"}, 5.0, 95.0, 1.0, 0},
    };
    for (const auto& c : cases) {
        const dvkCommLib::RangedMeasurement_t range = cutFrequencyRange(c.rate);
        EXPECT_DOUBLE_EQ(range.min, c.min) << c.rate.value;
        EXPECT_DOUBLE_EQ(range.max, c.max) << c.rate.value;
        EXPECT_DOUBLE_EQ(range.step, c.step) << c.rate.value;
        EXPECT_EQ(range.prefix, 6);
        EXPECT_EQ(cutFrequencyDecimals(range), c.decimals) << c.rate.value;
    }
    EXPECT_EQ(cutFrequencyDecimals({1.0 / 3.0, 1.0, 0.1, 6, "Hz"}), 6) << "at most six";
}

// Before any rate arrives, the box spans 0 to 1 in steps of 0.5 and the bandwidth reads 0 Hz.
TEST_F(AcquisitionInfo, StartsOffAsALowPassAtOneKilohertz) {
    EXPECT_EQ(dock.windowTitle(), "Acquisition info");
    // The constructor's own call reaches the library directly.
    EXPECT_TRUE(dock.calls.empty());
    EXPECT_FALSE(filter->isActivated());
    EXPECT_EQ(pass->currentIndex(), 0);
    EXPECT_EQ(pass->itemText(1), "High pass");
    EXPECT_EQ(band(), "0  Hz");
    EXPECT_EQ(samples->text(), "0  sps");
    EXPECT_EQ(cut->minimum(), 0.0);
    EXPECT_EQ(cut->maximum(), 1.0);
    EXPECT_EQ(cut->singleStep(), 0.5);
}

// The box takes the same limits and steps that cutFrequencyRange gives for each rate.
TEST_F(AcquisitionInfo, BoxTakesTheRangeOfEachRate) {
    const struct {
        double rate, min, max, step;
    } cases[] = {{5.0, 0.125, 2.375, 0.1}, {50.0, 1.25, 23.75, 1.0}, {200.0, 5.0, 95.0, 1.0}, {1.25, 0.03125, 0.59375, 0.01}};
    for (const auto& c : cases) {
        dock.onSamplingRateChanged(kHz(c.rate));
        EXPECT_EQ(cut->minimum(), c.min) << c.rate;
        EXPECT_EQ(cut->maximum(), c.max) << c.rate;
        EXPECT_DOUBLE_EQ(cut->singleStep(), c.step) << c.rate;
    }
}

// The dock keeps rate, upsampling and filter ratio together: 50 kHz times 2 over 4 gives 25 kHz.
// Each change while the filter is on sends the full current setting.
TEST_F(AcquisitionInfo, BandwidthFollowsRatesAndFilter) {
    dock.onSamplingRateChanged(kHz(50.0));
    EXPECT_EQ(band(), "0-25 kHz");
    dock.onUpsamplingRatioChanged(2.0);
    EXPECT_EQ(band(), "0-50 kHz");
    dock.onFilterRatioChanged(4.0);
    EXPECT_EQ(band(), "0-25 kHz");

    typeCut(10.0);
    filter->click(true);
    EXPECT_EQ(band(), "0-10 kHz");
    EXPECT_EQ(dock.calls.back(), (FilterCall{10.0, true, true}));
    pass->setCurrentIndex(1);
    EXPECT_EQ(band(), "10-25 kHz");
    EXPECT_EQ(dock.calls.back(), (FilterCall{10.0, false, true}));
    typeCut(2.0);
    EXPECT_EQ(band(), "2-25 kHz");
    EXPECT_EQ(dock.calls.back(), (FilterCall{2.0, false, true}));
    filter->click(false);
    EXPECT_EQ(band(), "0-25 kHz");
    EXPECT_EQ(dock.calls.back(), (FilterCall{2.0, false, false}));
}

// Pass and cut changes while the filter is off are only stored; switching on sends the latest pair
// once, here cut 7 with low pass.
TEST_F(AcquisitionInfo, ChangesWhileTheFilterIsOffSendNothing) {
    dock.onSamplingRateChanged(kHz(50.0));
    const std::string before = band();
    pass->setCurrentIndex(1);
    typeCut(7.0);
    pass->setCurrentIndex(0);
    EXPECT_TRUE(dock.calls.empty());
    EXPECT_EQ(band(), before);

    filter->click(true);
    EXPECT_EQ(dock.calls, (std::vector<FilterCall>{{7.0, true, true}})) << "they reach it at the next switch-on";
}

TEST_F(AcquisitionInfo, CutMovedByANewRateReachesTheLibrary) {
    // At 20 kHz, cut 9 fits under the 9.5 maximum. At 1.25 kHz the box clamps it to 0.59375, and
    // because the filter is on, the clamped cut is sent at once.
    dock.onSamplingRateChanged(kHz(20.0));
    filter->click(true);
    typeCut(9.0);
    ASSERT_EQ(dock.calls.back(), (FilterCall{9.0, true, true}));
    dock.calls.clear();

    dock.onSamplingRateChanged(kHz(1.25));
    EXPECT_EQ(cut->value(), 0.59375);
    EXPECT_EQ(dock.calls, (std::vector<FilterCall>{{0.59375, true, true}}));
    EXPECT_EQ(band(), "0-593.75  Hz");

    dock.calls.clear();
    dock.onSamplingRateChanged(kHz(1.25));
    EXPECT_TRUE(dock.calls.empty()) << "a cut that stays is not sent again";

    filter->click(false);
    dock.calls.clear();
    // At 200 kHz the minimum is 5, so the box raises the cut to 5.
    dock.onSamplingRateChanged(kHz(200.0));
    EXPECT_EQ(cut->value(), 5.0);
    EXPECT_TRUE(dock.calls.empty()) << "the filter is off: the move waits for the switch-on";
}

TEST_F(AcquisitionInfo, SamplesPerSecondInNiceUnits) {
    // 1250000 takes the mega prefix as 1.25; 800 stays in plain units with the blank prefix.
    dock.onBitRateComputed(1250000.0);
    EXPECT_EQ(samples->text(), "1.25 Msps");
    dock.onBitRateComputed(800.0);
    EXPECT_EQ(samples->text(), "800  sps");
}

TEST_F(AcquisitionInfo, SaturationLedLightsOnlyWhilePlotting) {
    auto* led = child<QLabel>(dock, "saturationLed");
    QTimer* timer = dock.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // The pictures are scaled to 32 by 32, as the dock's must be for the images to compare equal.
    const auto picture = [](const char* path) {
        return QPixmap(path).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    };
    const QImage dark = picture(":/imgs/led off.png");
    const QImage red = picture(":/imgs/red led on.png");
    ASSERT_NE(dark, red);
    EXPECT_EQ(led->pixmap(Qt::ReturnByValue).toImage(), dark);

    dock.onSaturation();
    EXPECT_EQ(led->pixmap(Qt::ReturnByValue).toImage(), dark) << "no plot running";
    EXPECT_FALSE(timer->isActive());

    // Only a report while plotting lights the LED and arms the single-shot hold of 500 ms.
    dock.onPlotting(true, ProtocolTypeGapFree);
    dock.onSaturation();
    EXPECT_EQ(led->pixmap(Qt::ReturnByValue).toImage(), red);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 500);

    timer->stop();
    dock.onSaturation();
    EXPECT_TRUE(timer->isActive()) << "each report restarts the hold";
    // Emitting timeout directly stands in for the hold running out, with no wait.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(led->pixmap(Qt::ReturnByValue).toImage(), dark);

    dock.onPlotting(false, ProtocolTypeEpisodic);
    timer->stop();
    dock.onSaturation();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(led->pixmap(Qt::ReturnByValue).toImage(), dark);
}

// While the front end saturates, every data packet reports it: the LED picture is made once.
TEST_F(AcquisitionInfo, SaturationReportsOfABurstKeepTheOneRedPicture) {
    auto* led = child<QLabel>(dock, "saturationLed");
    dock.onPlotting(true, ProtocolTypeGapFree);
    dock.onSaturation();
    // cacheKey identifies the pixmap, so an unchanged key shows the label got no new picture on
    // the repeated reports.
    const qint64 red = led->pixmap(Qt::ReturnByValue).cacheKey();
    for (int i = 0; i < 100; i++) {
        dock.onSaturation();
    }
    EXPECT_EQ(led->pixmap(Qt::ReturnByValue).cacheKey(), red);
}

// Each onUpdateTimer call adds one second. Every start resets the display to zero, and a stop
// leaves the time shown.
TEST(TimersDock, StopwatchCountsUpFromZeroAtEveryStart) {
    TimersDockWidget dock;
    EXPECT_EQ(dock.windowTitle(), "Timer");
    auto* button = dock.findChild<QPushButton*>();
    auto* display = dock.findChild<TimerDisplay*>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(display, nullptr);
    QTimer* ticker = display->findChild<QTimer*>();
    EXPECT_EQ(button->toolTip(), "Start/stop timer");
    EXPECT_EQ(display->text(), "00.00.00");

    for (int run = 0; run < 2; run++) {
        button->click();
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(display->text(), "00.00.00") << run;
        EXPECT_TRUE(ticker->isActive());
        display->onUpdateTimer();
        display->onUpdateTimer();
        EXPECT_EQ(display->text(), "00.00.02");
        button->click();
        EXPECT_FALSE(ticker->isActive());
        EXPECT_EQ(display->text(), "00.00.02") << "a stop keeps the time shown";
    }
}

} // namespace

namespace {

// The device checks the cut against its own rate: one the dock offered but the device refuses
// is shown in a box at once, and the dock goes back to the filter the device kept.
TEST(AcquisitionInfoRefusal, ACutTheDeviceRefusesIsShownAndTheKeptFilterStays) {
    // Uses the real dock against the demo library, which checks cuts against its own rate.
    // ModalAnswerer records each box's title and text, so every box adds two entries.
    DemoLib demo{"Dravik Demo"};
    std::vector<Measurement> rates;
    ASSERT_EQ(demo.lib.getRealSamplingRates(rates), dvkCommLib::Success);
    ASSERT_EQ(demo.lib.setSamplingRate(0), dvkCommLib::Success);
    const Measurement own = rates.at(0);
    Measurement fourTimes = own;
    fourTimes.value *= 4.0;
    Measurement twice = own;
    twice.value *= 2.0;

    AcquisitionInfoDockWidget dock(&demo.lib);
    QStringList texts;
    ModalAnswerer answerer([&texts](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        texts << box->windowTitle() << box->text();
    });
    auto* filter = dock.findChild<ActivationButton*>();
    auto* pass = dock.findChild<QComboBox*>();
    auto* cut = dock.findChild<QDoubleSpinBox*>();
    QLabel* bandwidth = child<QLabel>(dock, "bandwidthLabel");

    // The dock believes in a rate four times the device's, so offers cuts past its Nyquist.
    dock.onSamplingRateChanged(fourTimes);
    const QString offBand = bandwidth->text();
    // At four times the rate, the maximum cut is 1.9 times the device's rate, well past its half,
    // so switching on is refused.
    cut->setValue(cut->maximum());
    filter->click(true);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Morvane");
    EXPECT_TRUE(texts[1].contains("Value out of range for the device")) << texts[1].toStdString();
    EXPECT_FALSE(filter->isActivated()) << "the device kept its filter off";
    EXPECT_EQ(bandwidth->text(), offBand);

    // A cut the device takes, then a refused change while on: the taken filter is shown again.
    dock.onSamplingRateChanged(own);
    cut->setValue(8.0 * cut->minimum()); // a fifth of the rate: offered at twice it too
    const double taken = cut->value();
    // The device accepts this cut, so no new box appears.
    filter->click(true);
    EXPECT_EQ(texts.size(), 2);
    ASSERT_TRUE(filter->isActivated());
    dock.onSamplingRateChanged(twice);
    // At twice the rate, the maximum is 0.95 of the device's rate, past its half. The pass change
    // sends it, the device refuses, and the dock restores low pass and the cut that was taken.
    cut->setValue(cut->maximum());
    pass->setCurrentIndex(1);
    EXPECT_EQ(texts.size(), 4);
    EXPECT_TRUE(filter->isActivated());
    EXPECT_EQ(pass->currentIndex(), 0);
    EXPECT_EQ(cut->value(), taken);
}

} // namespace
