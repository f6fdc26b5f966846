// The holding tuner's signals, driven through its slots, its buttons and its hidden box.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <qwt_knob.h>

#include "activationbutton.h"
#include "commlib.h"
#include "holdingcontroldockwidget.h"
#include "holdingcontrolwidget.h"
#include "holdingdisplay.h"
#include "steppedspinbox.h"

namespace {

using dvkCommLib::Measurement;
using dvkCommLib::RangedMeasurement_t;

// Fields are min, max, step, prefix and unit. Millivolts is added first, so the tuner starts on
// it: its knob runs from -200 to 200 and its label reads "mV". The second range has a step of
// 0.0005 and reads " V".
const RangedMeasurement_t MilliVolts{-200.0, 200.0, 1.0, 4, "V"};
const RangedMeasurement_t Volts{-0.5, 0.5, 0.0005, 5, "V"};

// The Measurement carried as the first argument of one recorded emission; index counts emissions
// in the order they came.
Measurement measurementAt(const QSignalSpy& spy, int index) {
    return qvariant_cast<Measurement>(spy.at(index).at(0));
}

// Compares all three fields; the value is compared with EXPECT_DOUBLE_EQ's tolerance of a few
// units in the last place.
void expectMeasurement(const Measurement& m, double value, int prefix, const std::string& unit) {
    EXPECT_DOUBLE_EQ(m.value, value);
    EXPECT_EQ(m.prefix, prefix);
    EXPECT_EQ(m.unit, unit);
}

// Records every signal of a tuner in the order they come.
struct TunerSpies {
    // Spies count only what happens after they are built, so the tests make them after the setup
    // calls whose signals they mean to ignore.
    explicit TunerSpies(HoldingControlWidget* tuner) :
        changed(tuner, &HoldingControlWidget::valueChanged),
        applied(tuner, &HoldingControlWidget::valueApplied),
        activated(tuner, &HoldingControlWidget::controlActivated),
        range(tuner, &HoldingControlWidget::requestRange) {
    }
    // Drops the recorded emissions so later counts start from zero while the spies stay connected.
    void clear() {
        changed.clear();
        applied.clear();
        activated.clear();
        range.clear();
    }
    QSignalSpy changed, applied, activated, range;
};

class HoldingTuner : public ::testing::Test {
protected:
    void SetUp() override {
        tuner.addRange(MilliVolts);
        tuner.addRange(Volts);
    }
    // Returns the first plain label, which the tests treat as the unit label; nullptr if none.
    QLabel* unitLabel() {
        // The activation button is a QLabel too.
        for (QLabel* label : tuner.findChildren<QLabel*>()) {
            if (qobject_cast<ActivationButton*>(label) == nullptr) {
                return label;
            }
        }
        return nullptr;
    }
    HoldingDisplay* readout() {
        return tuner.findChild<HoldingDisplay*>();
    }
    QwtKnob* knob() {
        return tuner.findChild<QwtKnob*>();
    }
    // Read through the double overload, in the selected range's own units: -65 on the millivolt
    // range, -0.065 on the volt range.
    double value() {
        double v = 0.0;
        tuner.getValue(v);
        return v;
    }

    HoldingControlWidget tuner;
};

// A new tuner is off and reads OFF, and the knob takes the ends of the first range added. The
// measurement read back is 0 with prefix 4 and unit "V".
TEST_F(HoldingTuner, StartsOffOnTheFirstRangeReadingOff) {
    EXPECT_FALSE(tuner.isActivated());
    EXPECT_EQ(readout()->text(), "OFF");
    EXPECT_DOUBLE_EQ(knob()->minimum(), -200.0);
    EXPECT_DOUBLE_EQ(knob()->maximum(), 200.0);
    EXPECT_EQ(unitLabel()->text(), "mV");
    Measurement m;
    tuner.getValue(m);
    expectMeasurement(m, 0.0, 4, "V");
}

// The order is taken from lambdas connected after the spies. The applied measurement carries -65
// with prefix 4 and an empty unit, unlike the "V" that getValue gives.
TEST_F(HoldingTuner, SwitchingOnEmitsChangedThenAppliedWhenSettable) {
    tuner.setValue(-65.0);
    TunerSpies spies(&tuner);
    std::vector<QString> order;
    QObject::connect(&tuner, &HoldingControlWidget::valueChanged, [&] { order.push_back("changed"); });
    QObject::connect(&tuner, &HoldingControlWidget::valueApplied, [&] { order.push_back("applied"); });
    QObject::connect(&tuner, &HoldingControlWidget::controlActivated, [&] { order.push_back("activated"); });

    tuner.activate(true);
    EXPECT_EQ(order, (std::vector<QString>{"changed", "applied", "activated"}));
    expectMeasurement(measurementAt(spies.applied, 0), -65.0, 4, "");

    // Again while on: everything again.
    tuner.activate(true);
    EXPECT_EQ(spies.changed.count(), 2);
    EXPECT_EQ(spies.applied.count(), 2);
    EXPECT_EQ(spies.activated.count(), 2);
    // -65 on a step of 1 has no decimals and reads as a sign followed by five zero-padded digits.
    EXPECT_EQ(readout()->text(), "-00065");
}

// Each way starts from on at 40. Switching off must give at least one changed and exactly one
// applied, both carrying 0 with prefix 5, and no controlActivated. Reset is the first QPushButton
// found in the tuner.
TEST_F(HoldingTuner, EveryWayOfSwitchingOffAppliesTheZeroMeasurement) {
    enum Way { Button, Activate, Reset };
    for (Way way : {Button, Activate, Reset}) {
        tuner.setValue(40.0);
        tuner.activate(true);
        TunerSpies spies(&tuner);
        switch (way) {
        case Button:
            QTest::mouseClick(tuner.findChild<ActivationButton*>(), Qt::LeftButton);
            break;
        case Activate:
            tuner.activate(false);
            break;
        case Reset:
            tuner.findChild<QPushButton*>()->click();
            break;
        }
        // way is streamed as its enum number, so a failure shows which case it was.
        EXPECT_FALSE(tuner.isActivated()) << way;
        ASSERT_GE(spies.changed.count(), 1) << way;
        ASSERT_EQ(spies.applied.count(), 1) << way;
        expectMeasurement(measurementAt(spies.changed, 0), 0.0, 5, "");
        expectMeasurement(measurementAt(spies.applied, 0), 0.0, 5, "");
        EXPECT_EQ(spies.activated.count(), 0) << way;
        if (way == Reset) {
            // The knob returns to 0 while off, which reports 0 in the range's prefix.
            EXPECT_DOUBLE_EQ(value(), 0.0);
            // Only Reset emits a second changed: the knob going back to 0 is reported as 0 in
            // prefix 4, after the 0 in prefix 5.
            ASSERT_EQ(spies.changed.count(), 2);
            expectMeasurement(measurementAt(spies.changed, 1), 0.0, 4, "");
        }
    }
}

// While off, moving the knob emits changed with 0 instead of the knob's 30 and applies nothing,
// yet the read-out still follows the knob; positive values get no sign.
TEST_F(HoldingTuner, AKnobMoveWhileOffReportsZeroInTheRangePrefix) {
    TunerSpies spies(&tuner);
    knob()->setValue(30.0);
    ASSERT_EQ(spies.changed.count(), 1);
    expectMeasurement(measurementAt(spies.changed, 0), 0.0, 4, "");
    EXPECT_EQ(spies.applied.count(), 0);
    EXPECT_EQ(readout()->text(), "00030");
}

// One knob move while on gives exactly one signal of each kind, carrying 12 in prefix 4.
TEST_F(HoldingTuner, OneKnobMoveWhileOnEmitsOnce) {
    tuner.activate(true);
    TunerSpies spies(&tuner);
    knob()->setValue(12.0);
    EXPECT_EQ(spies.changed.count(), 1);
    EXPECT_EQ(spies.applied.count(), 1);
    EXPECT_EQ(spies.activated.count(), 1);
    expectMeasurement(measurementAt(spies.applied, 0), 12.0, 4, "");
    // The same value again moves nothing.
    tuner.setValue(12.2);
    EXPECT_EQ(spies.changed.count(), 1);
}

TEST_F(HoldingTuner, ProtocolRangeMakesTheValueUnsettableThenSettableAgain) {
    tuner.setValue(-150.0);
    tuner.activate(true);
    TunerSpies spies(&tuner);

    // A protocol from -100 to +50 mV leaves -100..150 mV: -150 is out.
    tuner.onProtocolAppliedRange({-0.1, 0.05, 0.001, 5, "V"});
    // The protocol of -0.1..0.05 V leaves -100..150 mV settable. At -150 the read-out shows Err
    // and nothing is applied or activated; a second activate still emits only changed.
    EXPECT_EQ(readout()->text(), "Err");
    EXPECT_EQ(spies.applied.count(), 0);
    EXPECT_EQ(spies.activated.count(), 0);
    tuner.activate(true);
    EXPECT_EQ(spies.applied.count(), 0);
    EXPECT_EQ(spies.changed.count(), 1);

    // Moving within the unsettable part only updates the read-out.
    knob()->setValue(-160.0);
    EXPECT_EQ(spies.applied.count(), 0);
    EXPECT_EQ(readout()->text(), "Err");

    // A narrower protocol makes it settable: applied once.
    tuner.onProtocolAppliedRange({-20.0, 10.0, 1.0, 4, "V"});
    // This protocol is in prefix 4: -20..10 leaves -180..190 settable from -200..200. The held
    // -160 now fits, so it is applied once and activated once.
    ASSERT_EQ(spies.applied.count(), 1);
    EXPECT_EQ(spies.activated.count(), 1);
    expectMeasurement(measurementAt(spies.applied, 0), -160.0, 4, "");
    EXPECT_EQ(readout()->text(), "-00160");
}

// A lambda connected after the spies notes whether changed is still empty when requestRange fires,
// proving the request comes before any value report.
TEST_F(HoldingTuner, RangeSelectionRequestsFirstAndKeepsThePhysicalValue) {
    tuner.setValue(-65.0);
    TunerSpies spies(&tuner);
    bool requestedFirst = false;
    QObject::connect(&tuner, &HoldingControlWidget::requestRange,
                     [&] { requestedFirst = spies.changed.isEmpty(); });

    tuner.onRangeSelect(1);
    ASSERT_EQ(spies.range.count(), 1);
    EXPECT_EQ(spies.range.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(requestedFirst);
    // -65 mV becomes -0.065 on the volt range, so the physical level survives the switch; the volt
    // label has a leading space, unlike "mV".
    EXPECT_DOUBLE_EQ(value(), -0.065);
    EXPECT_EQ(unitLabel()->text(), " V");
    // Step 0.0005 shows three digits (a field of 7 with the sign).
    EXPECT_EQ(readout()->text(), "-00.065");

    // Going back to range 0 gives -65 again with the millivolt read-out.
    tuner.onRangeSelect(0);
    EXPECT_DOUBLE_EQ(value(), -65.0);
    EXPECT_EQ(readout()->text(), "-00065");

    // A range that was never added is not selected, and nothing is asked for.
    spies.clear();
    // Only indices 0 and 1 were added, so 2 and -1 are refused without a request or a value
    // change.
    tuner.onRangeSelect(2);
    tuner.onRangeSelect(-1);
    EXPECT_EQ(spies.range.count(), 0);
    EXPECT_DOUBLE_EQ(value(), -65.0);
}

// The tuner must be shown so that the click reaches the read-out. The hidden SteppedSpinBox then
// opens with the read-out's exact geometry.
TEST_F(HoldingTuner, TypingIntoTheReadOutMovesTheKnob) {
    tuner.resize(tuner.sizeHint());
    tuner.show();
    tuner.activate(true);
    auto* box = tuner.findChild<SteppedSpinBox*>();
    ASSERT_TRUE(box->isHidden());

    QTest::mouseClick(readout(), Qt::LeftButton);
    ASSERT_FALSE(box->isHidden());
    EXPECT_EQ(box->geometry(), readout()->geometry());

    TunerSpies spies(&tuner);
    // Selecting all makes the typed text replace the old value. Return commits 42, hides the box
    // again and applies the value once.
    box->selectAll();
    QTest::keyClicks(box, "42");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(value(), 42.0);
    EXPECT_TRUE(box->isHidden());
    ASSERT_EQ(spies.applied.count(), 1);
    expectMeasurement(measurementAt(spies.applied, 0), 42.0, 4, "");
}

// On -200..200 with step 5, 12.4 snaps down to 10 and 12.5 up to 15, with halves going up; 400/5
// gives 80 knob steps. With 8 total steps the grid is 50 wide from -200, so 20 goes to 0 and 30 to
// 50.
TEST_F(HoldingTuner, StepSettersAndClearingRanges) {
    tuner.setSingleStep(5.0);
    EXPECT_DOUBLE_EQ(tuner.alignedValue(12.4), 10.0);
    EXPECT_DOUBLE_EQ(tuner.alignedValue(12.5), 15.0);
    EXPECT_EQ(knob()->totalSteps(), 80u);
    tuner.setTotalSteps(8);
    EXPECT_DOUBLE_EQ(tuner.alignedValue(20.0), 0.0);
    EXPECT_DOUBLE_EQ(tuner.alignedValue(30.0), 50.0);
    // Unusable values keep the grid in force.
    tuner.setTotalSteps(0);
    tuner.setSingleStep(0.0);
    EXPECT_DOUBLE_EQ(tuner.alignedValue(30.0), 50.0);

    tuner.setValue(100.0);
    // Clearing ranges brings the read-out back to OFF even though 100 was set, and later range
    // selections ask for nothing.
    tuner.clearRanges();
    EXPECT_EQ(readout()->text(), "OFF");
    tuner.activate(true);
    // Without ranges there is nothing to select.
    QSignalSpy range(&tuner, &HoldingControlWidget::requestRange);
    tuner.onRangeSelect(0);
    EXPECT_EQ(range.count(), 0);
}

// The first voltage-clamp range of the demo device is copied, and the connection is closed before
// the widget is made.
TEST(HoldingTunerDemo, DemoVoltageRangeWithAProtocolRange) {
    dvkCommLib::CommLib lib;
    ASSERT_EQ(lib.connect("Dravik Demo"), 0u);
    std::vector<RangedMeasurement_t> ranges;
    ASSERT_EQ(lib.getVCVoltageRanges(ranges), 0u);
    (void)lib.disconnect(); // teardown: nothing left to check
    ASSERT_FALSE(ranges.empty());
    const RangedMeasurement_t range = ranges[0];

    HoldingControlWidget tuner;
    tuner.addRange(range);
    auto* knob = tuner.findChild<QwtKnob*>();
    EXPECT_DOUBLE_EQ(knob->minimum(), range.min);
    EXPECT_DOUBLE_EQ(knob->maximum(), range.max);

    // A protocol from -100 to +50 mV, sent in volts.
    tuner.onProtocolAppliedRange({-0.1, 0.05, 0.001, 5, "V"});
    auto* readout = tuner.findChild<HoldingDisplay*>();
    // The test scales the protocol's 0.05 V top into the range's prefix with prefixFactor and
    // takes it off the range maximum. Ten units either side of that edge flips the read-out
    // between Err and a number.
    const double settableMax = range.max - dvkCommLib::prefixFactor(5, range.prefix) * 0.05;
    tuner.setValue(settableMax + 10.0);
    EXPECT_EQ(readout->text(), "Err");
    tuner.setValue(settableMax - 10.0);
    EXPECT_NE(readout->text(), "Err");
    // The needles' other end: holding plus -100 mV stays above the range's minimum.
    tuner.setValue(range.min);
    EXPECT_EQ(readout->text(), "Err");
    // At the lower end the protocol's -0.1 V bottom is scaled the same way; one unit past that
    // edge must read as a number.
    tuner.setValue(range.min + dvkCommLib::prefixFactor(5, range.prefix) * 0.1 + 1.0);
    EXPECT_NE(readout->text(), "Err");
}

// Each getter returns the same tuner on every call. The tuner asked for first is shown and the
// other hidden, as the second dock, asked for current first, shows.
TEST(HoldingDock, StartsHiddenAndMakesEachTunerOnce) {
    HoldingControlDockWidget dock("Holding");
    EXPECT_TRUE(dock.isHidden());
    EXPECT_EQ(dock.windowTitle(), "Holding");
    HoldingControlWidget* voltage = dock.getVoltageControl();
    HoldingControlWidget* current = dock.getCurrentControl();
    EXPECT_NE(voltage, current);
    EXPECT_EQ(dock.getVoltageControl(), voltage);
    EXPECT_EQ(dock.getCurrentControl(), current);
    EXPECT_FALSE(voltage->isHidden());
    EXPECT_TRUE(current->isHidden());
    EXPECT_TRUE(dock.isAncestorOf(voltage));
    // The dock's content keeps a fixed width horizontally.
    EXPECT_EQ(dock.widget()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    // The other order: the current tuner first.
    HoldingControlDockWidget other("Holding");
    EXPECT_FALSE(other.getCurrentControl()->isHidden());
    EXPECT_TRUE(other.getVoltageControl()->isHidden());
}

} // namespace
