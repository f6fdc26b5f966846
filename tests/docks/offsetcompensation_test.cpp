// The offset compensation row with the demo's liquid-junction control.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "commlib.h"
#include "compensationdisplay.h"
#include "offsetcompensationwidget.h"
#include "steppedspinbox.h"

namespace {

// Passing NaN to offsetCompensated clears the limit label and puts the spin box back at 0, as the
// last case of LimitsShowMaxAndMinAndNaNClears checks.
const double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Reads the liquid-junction control from the demo device and disconnects. If connect does not
// return 0, the control comes back default-constructed and make() stops the test unless its
// implemented flag is set.
dvkCommLib::CompensationControl_t demoControl() {
    dvkCommLib::CommLib lib;
    dvkCommLib::CompensationControl_t control;
    if (lib.connect("Dravik Demo") == 0) {
        EXPECT_EQ(lib.getLiquidJunctionControl(control), dvkCommLib::Success);
        (void)lib.disconnect(); // teardown: nothing left to check
    }
    return control;
}

// The device control is read once per suite and shared through the static member; each test builds
// its own row with make() before it uses text(), limit() or box(), which all go through row.
class OffsetRow : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the demo device is connected once and not once
    // per test.
    static void SetUpTestSuite() {
        control = demoControl();
    }
    void make(unsigned int channels) {
        ASSERT_TRUE(control.implemented);
        row = std::make_unique<OffsetCompensationWidget>(channels, control);
    }
    QString text() {
        return row->findChild<CompensationDisplay*>()->text();
    }
    // "?" means no red-styled label was found, which keeps a missing label apart from an empty
    // limit text.
    QString limit() {
        // The limit label is the one with the red style.
        for (QLabel* label : row->findChildren<QLabel*>()) {
            if (label->styleSheet().contains("red")) {
                return label->text();
            }
        }
        return "?";
    }
    SteppedSpinBox* box() {
        return row->findChild<SteppedSpinBox*>();
    }

    // Static so that SetUpTestSuite can fill it; its definition follows the class.
    static dvkCommLib::CompensationControl_t control;
    std::unique_ptr<OffsetCompensationWidget> row;
};

dvkCommLib::CompensationControl_t OffsetRow::control;

// With one channel the selector is hidden, and the compensation button still emits
// compensateOffset, carrying channel 0.
TEST_F(OffsetRow, OneChannelHidesTheSelectorAndSignalsChannelZero) {
    make(1);
    EXPECT_TRUE(row->findChild<QComboBox*>()->isHidden());
    QSignalSpy compensate(row.get(), &OffsetCompensationWidget::compensateOffset);
    QPushButton* button = nullptr;
    // The button is found by its text; if several match, the last one is kept.
    for (QPushButton* b : row->findChildren<QPushButton*>()) {
        if (b->text() == "Offset compensation") {
            button = b;
        }
    }
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(compensate.count(), 1);
    EXPECT_EQ(compensate.at(0).at(0).toInt(), 0);
}

// Combo items are labelled from 1, so index 3 reads "Ch 4". Until a result arrives, the readout
// shows OFF, the limit text is empty, and the box holds 0 and stays hidden.
TEST_F(OffsetRow, BeforeAnyResultOffEmptyLimitAndZero) {
    make(4);
    EXPECT_FALSE(row->findChild<QComboBox*>()->isHidden());
    EXPECT_EQ(row->findChild<QComboBox*>()->itemText(3), "Ch 4");
    EXPECT_EQ(text(), "OFF");
    EXPECT_EQ(limit(), "");
    EXPECT_DOUBLE_EQ(box()->value(), 0.0);
    EXPECT_TRUE(box()->isHidden());
}

// An ordinary value shows no limit, while the control's max and min show MAX and MIN. The box is
// compared within one control.step because its values are stepped.
TEST_F(OffsetRow, LimitsShowMaxAndMinAndNaNClears) {
    make(1);
    struct Case {
        double value;
        const char* limitText;
        double boxValue;
    };
    const Case cases[] = {
        {13.2, "", 13.2},
        {control.max, "MAX", control.max},
        {control.min, "MIN", control.min},
        {NotANumber, "", 0.0},
    };
    for (const Case& c : cases) {
        row->offsetCompensated(0, c.value);
        EXPECT_EQ(limit(), c.limitText) << c.value;
        EXPECT_NEAR(box()->value(), c.boxValue, control.step) << c.value;
    }
    // After the NaN case the readout is back to OFF; 13.2 then shows as "013.2", padded to three
    // integer digits.
    EXPECT_EQ(text(), "OFF");
    row->offsetCompensated(0, 13.2);
    EXPECT_EQ(text(), "013.2");
}

// A result for channel 2 is stored while channel 0 is selected and shows only once channel 2 is
// chosen, and that choice emits channelSelected exactly once.
TEST_F(OffsetRow, AResultForAnotherChannelShowsOnceSelected) {
    make(4);
    QSignalSpy selected(row.get(), &OffsetCompensationWidget::channelSelected);
    row->offsetCompensated(2, 13.2);
    EXPECT_EQ(text(), "OFF");
    row->setChannelIdx(2);
    EXPECT_EQ(text(), "013.2");
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
    row->setChannelIdx(0);
    EXPECT_EQ(text(), "OFF");

    // A channel the device does not have is ignored.
    row->offsetCompensated(7, 1.0);
    // Both a small out-of-range index and the largest unsigned index leave the readout unchanged.
    row->offsetCompensated(std::numeric_limits<unsigned int>::max(), 1.0);
    EXPECT_EQ(text(), "OFF");
}

// The row is sized and shown so that the simulated mouse click reaches a visible readout with a
// real size.
TEST_F(OffsetRow, TypingAnOverrideEmitsItForTheSelectedChannel) {
    make(4);
    row->resize(row->sizeHint());
    row->show();
    row->setChannelIdx(1);
    row->offsetCompensated(1, 5.0);
    auto* readout = row->findChild<CompensationDisplay*>();
    QSignalSpy overrides(row.get(), &OffsetCompensationWidget::overrideCompensation);

    // Clicking the readout hides it and shows the spin box in its place.
    QTest::mouseClick(readout, Qt::LeftButton);
    EXPECT_TRUE(readout->isHidden());
    ASSERT_FALSE(box()->isHidden());
    // Selecting all makes the typed text replace the box's value instead of adding to it.
    box()->selectAll();
    QTest::keyClicks(box(), "12.5");
    // Return commits the edit: one overrideCompensation for channel 1, carrying a Measurement with
    // the control's prefix and unit. The box then hides and the readout comes back.
    QTest::keyClick(box(), Qt::Key_Return);

    ASSERT_EQ(overrides.count(), 1);
    EXPECT_EQ(overrides.at(0).at(0).toInt(), 1);
    const auto value = qvariant_cast<dvkCommLib::Measurement>(overrides.at(0).at(1));
    EXPECT_NEAR(value.value, 12.5, control.step);
    EXPECT_EQ(value.prefix, control.prefix);
    EXPECT_EQ(value.unit, control.unit);
    EXPECT_TRUE(box()->isHidden());
    EXPECT_FALSE(readout->isHidden());
    // The readout still shows the last reported result, 5.0, not the typed 12.5.
    EXPECT_EQ(text(), "005.0");
}

// The slots are called directly, and both signals carry channel 3, the one selected beforehand.
TEST_F(OffsetRow, InquiryAndCompensationCarryTheSelectedChannel) {
    make(4);
    row->setChannelIdx(3);
    QSignalSpy inquiry(row.get(), &OffsetCompensationWidget::offsetInquiry);
    QSignalSpy compensate(row.get(), &OffsetCompensationWidget::compensateOffset);
    row->onOffsetInquiry();
    row->onCompensateOffset();
    ASSERT_EQ(inquiry.count(), 1);
    ASSERT_EQ(compensate.count(), 1);
    EXPECT_EQ(inquiry.at(0).at(0).toInt(), 3);
    EXPECT_EQ(compensate.at(0).at(0).toInt(), 3);
}

} // namespace
