// Compensation knob and group box, driven through their operations.
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <qwt_knob.h>

#include "activationbutton.h"
#include "compensationdisplay.h"
#include "compensationknob.h"
#include "compensationsgroupbox.h"

namespace {

// Each test gets a fresh knob titled "Cp" over 0 to 20, whose readouts below carry one decimal, as
// in "013.2".
class CompensationKnobTest : public ::testing::Test {
protected:
    // Uses the display pointer unchecked, so the knob must have built a CompensationDisplay child.
    QString text() {
        return knob.findChild<CompensationDisplay*>()->text();
    }
    QwtKnob* dial() {
        return knob.findChild<QwtKnob*>();
    }

    CompensationKnob knob{"Cp", 0.0, 20.0, 1};
};

TEST_F(CompensationKnobTest, AFreshKnobReadsOffAndAlignsToWholeNumbers) {
    EXPECT_EQ(text(), "OFF");
    EXPECT_DOUBLE_EQ(knob.value(), 0.0);
    // Step 1 until the total steps are set.
    EXPECT_DOUBLE_EQ(knob.alignedValue(2.5), 3.0);
    // Alignment rounds to the nearest whole step from the minimum and clamps to the range: 2.4
    // gives 2, 25 gives the maximum 20, -1 gives the minimum 0.
    EXPECT_DOUBLE_EQ(knob.alignedValue(2.4), 2.0);
    EXPECT_DOUBLE_EQ(knob.alignedValue(25.0), 20.0);
    EXPECT_DOUBLE_EQ(knob.alignedValue(-1.0), 0.0);

    // 20 / 80 = 0.25. 2.375 is 9.5 steps and rounds up to 10, giving 2.5; 2.3 is 9.2 steps, so 9,
    // giving 2.25.
    knob.setTotalSteps(80); // step 0.25
    EXPECT_DOUBLE_EQ(knob.alignedValue(2.375), 2.5);
    EXPECT_DOUBLE_EQ(knob.alignedValue(2.3), 2.25);
}

TEST_F(CompensationKnobTest, ValuesAtAndAboveTheCompensableMaximum) {
    // 200 steps over 20 make a step of 0.1, so 13.2 lies on the grid and arrives unchanged.
    knob.setTotalSteps(200);
    QSignalSpy spy(&knob, &CompensationKnob::valueChanged);
    knob.setValue(13.2);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 13.2);
    EXPECT_EQ(text(), "013.2");

    // A maximum equal to the value keeps the number, and only one below it shows "Err". Neither
    // call moves the value or emits.
    knob.setCompensableMax(13.2);
    EXPECT_EQ(text(), "013.2");
    knob.setCompensableMax(10.0);
    EXPECT_EQ(text(), "Err");
    EXPECT_EQ(spy.count(), 1);

    // display() writes the readout alone, so value() still holds 13.2.
    knob.display(-3.5);
    EXPECT_EQ(text(), "-003.5");
    EXPECT_DOUBLE_EQ(knob.value(), 13.2);
}

TEST_F(CompensationKnobTest, ForceEmitRepeatsTheUnchangedValue) {
    knob.setValue(4.0);
    QSignalSpy spy(&knob, &CompensationKnob::valueChanged);
    knob.setValue(4.0);
    EXPECT_EQ(spy.count(), 0);
    knob.forceEmit();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 4.0);
}

// setRange re-aligns the current value to the new limits and grid, and emits only when that moves
// it.
TEST_F(CompensationKnobTest, SetRangeKeepsTheValueAndEmitsOnlyWhenItMoved) {
    knob.setValue(8.0);
    QSignalSpy spy(&knob, &CompensationKnob::valueChanged);

    // 8 stays on the new grid: nothing emitted.
    knob.setRange(0.0, 40.0, 2, 160, 30.0);
    // 40 / 160 = 0.25, and 8 is 32 whole steps.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_DOUBLE_EQ(knob.value(), 8.0);
    EXPECT_DOUBLE_EQ(dial()->maximum(), 40.0);
    // With 2 as the third argument the readout shows two decimals; with 1, as below, it reads
    // "005.0" with one.
    EXPECT_EQ(text(), "08.00");

    // The new range cuts it down to 5: emitted once, with the new value.
    knob.setRange(0.0, 5.0, 1, 50, 5.0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 5.0);
    EXPECT_EQ(text(), "005.0");

    // A coarser grid moves it to the nearest position.
    knob.setValue(3.3);
    // setValue(3.3) emitted by itself; clearing keeps only what setRange sends.
    spy.clear();
    // (5 - 1) / 2 = 2 per step. 3.3 is 1.15 steps above 1 and rounds to 1 step, which is 3.
    knob.setRange(1.0, 5.0, 0, 2, 5.0); // positions 1, 3, 5
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(knob.value(), 3.0);

    // The new minimum is the off value.
    knob.setRange(3.0, 5.0, 0, 2, 5.0);
    // 3 is now the minimum, and a value at the minimum reads "OFF".
    EXPECT_EQ(text(), "OFF");

    // No steps give no grid: the step in force (1) stays rather than dividing by zero.
    knob.setRange(3.0, 7.0, 0, 0, 7.0);
    // 4.4 is 1.4 steps of 1 above the minimum 3 and falls to 4; 4.5 is 1.5 steps and rounds up to
    // 5.
    EXPECT_DOUBLE_EQ(knob.alignedValue(4.4), 4.0);
    EXPECT_DOUBLE_EQ(knob.alignedValue(4.5), 5.0);
}

TEST_F(CompensationKnobTest, ReducedFormHidesTheDialAndShrinksToTitleAndReadOut) {
    knob.resize(knob.sizeHint());
    const int titleHeight = knob.findChild<QLabel*>()->sizeHint().height();
    // The full form is taller than the title plus 25 pixels, which is the exact height of the
    // reduced form.
    EXPECT_GT(knob.sizeHint().height(), titleHeight + 25);

    knob.setFullVisibility(false);
    EXPECT_TRUE(dial()->isHidden());
    EXPECT_EQ(knob.sizeHint().height(), titleHeight + 25);
    // The reduced width is the largest of the title's width, the dial's hinted width (counted
    // while the dial is hidden) and 64.
    EXPECT_EQ(knob.sizeHint().width(), std::max(knob.findChild<QLabel*>()->sizeHint().width(),
                                                std::max(dial()->sizeHint().width(), 64)));

    knob.setFullVisibility(true);
    EXPECT_FALSE(dial()->isHidden());
}

TEST_F(CompensationKnobTest, TheDialOverlapsTheReadOut) {
    knob.resize(knob.sizeHint());
    knob.show();
    auto* readout = knob.findChild<CompensationDisplay*>();
    // The 64-pixel readout sits on the bottom edge and the dial's bottom reaches below its top, so
    // the two overlap. The title stays inside the widget.
    EXPECT_EQ(readout->geometry().bottom(), knob.height() - 1);
    EXPECT_EQ(readout->width(), 64);
    EXPECT_GT(dial()->geometry().bottom(), readout->geometry().top());
    EXPECT_GE(knob.findChild<QLabel*>()->geometry().top(), 0);
}

class GroupBoxTest : public ::testing::Test {
protected:
    // The suffix joins the title only in the reduced form, as the last test shows.
    CompensationsGroupBox box{"Pipette", " (V Clamp)", Qt::Horizontal};
};

TEST_F(GroupBoxTest, ActivateAlwaysEmitsSetActivationStateNever) {
    QSignalSpy spy(&box, &CompensationsGroupBox::activateCompensation);
    // Each activate call emits, even when repeated; setActivationState sets the button without
    // emitting.
    box.activate(true);
    box.activate(true);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(1).at(0).toBool());
    box.setActivationState(false);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(box.findChild<ActivationButton*>()->isActivated());
    box.activate(false);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_FALSE(spy.at(2).at(0).toBool());
}

TEST_F(GroupBoxTest, OptionsStackBetweenHeaderAndKnobFrame) {
    auto* first = new QLabel("first");
    auto* second = new QLabel("second");
    box.addOption(first);
    box.addOption(second);
    auto* knob = new CompensationKnob("Cp", 0.0, 10.0, 1);
    box.addKnob(knob);
    box.addClosingSpacer();
    box.resize(box.sizeHint());
    box.show();

    auto* frame = box.findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    // The title is taken as the first QLabel found, so the header label must come before the
    // options' and the knob's labels.
    auto* title = box.findChildren<QLabel*>().first();
    EXPECT_EQ(title->text(), "Pipette");
    EXPECT_LT(title->geometry().bottom(), first->geometry().top());
    EXPECT_LT(first->geometry().bottom(), second->geometry().top());
    EXPECT_LT(second->geometry().bottom(), frame->geometry().top());
    EXPECT_TRUE(frame->isAncestorOf(knob));
}

TEST_F(GroupBoxTest, ReducedFormReadsTitleAndSuffixWithoutButtonOrDials) {
    auto* knob = new CompensationKnob("Cp", 0.0, 10.0, 1);
    box.addKnob(knob);
    auto* title = box.findChildren<QLabel*>().first();
    box.setFullVisibility(false);
    EXPECT_EQ(title->text(), "Pipette (V Clamp)");
    EXPECT_TRUE(box.findChild<ActivationButton*>()->isHidden());
    EXPECT_TRUE(knob->findChild<QwtKnob*>()->isHidden());
    box.setFullVisibility(true);
    EXPECT_EQ(title->text(), "Pipette");
    EXPECT_FALSE(box.findChild<ActivationButton*>()->isHidden());
    EXPECT_FALSE(knob->findChild<QwtKnob*>()->isHidden());
}

} // namespace
