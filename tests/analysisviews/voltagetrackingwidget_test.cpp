/*
 * Tests the voltage tracking view, which adds each result to a linked holding current control. If
 * the control is off, the view switches it on first, and it shows itself when a result is applied.
 * Without a control, results are ignored. A spin box ranging from -150 to 150 and starting at -70
 * sets the tracked voltage. Its value goes to a target function when the target is linked and
 * again each time editing finishes. The toolbar shows only a channel selector, and only with two
 * channels, and the view exports no CSV.
 */
#include "voltagetrackingwidget.h"

#include "holdingcontrolwidget.h"
#include "qstringprinter.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QToolBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A current holding control on a -20 ... 20 nA range in steps of 1 pA.
struct HoldingFixture {
    // The range is -20 to 20 with a step of 0.001 at prefix 2. `control` is declared before
    // `view`, so it is built first and destroyed last, and outlives the view that keeps a pointer
    // to it.
    HoldingFixture() {
        control.addRange({-20.0, 20.0, 0.001, 2, "A"});
        view.setIHoldCtrl(&control);
    }
    HoldingControlWidget control;
    VoltageTrackingWidget view{1};
};

TEST(VoltageTrackingWidget, LayoutWithoutExportOrFits) {
    for (unsigned int channels : {1u, 2u}) {
        VoltageTrackingWidget view(channels);
        EXPECT_EQ(view.windowTitle(), "Voltage Tracking");
        auto* toolBar = view.findChild<QToolBar*>();
        EXPECT_EQ(toolBar->isHidden(), channels == 1);
        int visible = 0;
        for (QAction* action : toolBar->actions()) {
            visible += action->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(visible, channels > 1 ? 1 : 0);
        auto* box = view.findChild<QDoubleSpinBox*>();
        EXPECT_EQ(box->minimum(), -150.0);
        EXPECT_EQ(box->maximum(), 150.0);
        EXPECT_EQ(box->value(), -70.0);
        EXPECT_EQ(view.getCsvData(), "");
    }
}

// A result of 150 added to a control at 2.0 with prefix 2 gives 2.15, and the prefix stays 2.
// `valueApplied` fires exactly once and carries the new value.
TEST(VoltageTrackingWidget, ChangeIsAddedInPicoamperesAndShownInTheControlsPrefix) {
    HoldingFixture f;
    f.control.activate(true);
    f.control.setValue(dvkCommLib::Measurement{2.0, 2, "A"});
    QSignalSpy applied(&f.control, &HoldingControlWidget::valueApplied);
    f.view.onResult(150.0);
    dvkCommLib::Measurement value;
    f.control.getValue(value);
    EXPECT_NEAR(value.value, 2.15, 1e-9);
    EXPECT_EQ(value.prefix, 2);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_NEAR(applied.at(0).at(0).value<dvkCommLib::Measurement>().value, 2.15, 1e-9);
}

// The control starts off at 0. The result switches it on, and -35 then sets it to -0.035. The
// first applied result also makes the view visible.
TEST(VoltageTrackingWidget, AControlThatIsOffIsSwitchedOnFirst) {
    HoldingFixture f;
    ASSERT_FALSE(f.control.isActivated());
    QSignalSpy activated(&f.control, &HoldingControlWidget::controlActivated);
    f.view.onResult(-35.0);
    EXPECT_TRUE(f.control.isActivated());
    EXPECT_GE(activated.count(), 1);
    dvkCommLib::Measurement value;
    f.control.getValue(value);
    EXPECT_NEAR(value.value, -0.035, 1e-9);
    EXPECT_TRUE(f.view.isVisible()) << "the first result shows the dock";
}

// Without a holding control, the result changes nothing and the view stays hidden.
TEST(VoltageTrackingWidget, ResultsWithoutAHoldingControlAreIgnored) {
    VoltageTrackingWidget view(1);
    view.onResult(100.0);
    EXPECT_FALSE(view.isVisible());
}

// Linking the target sends the box's current value of -70 at once. Steps and set values wait until
// `editingFinished`, which sends -55. Setting 400 is clamped by the box to 150, so 150 is what is
// sent.
TEST(VoltageTrackingWidget, TrackedVoltageReachesTheAnalysisAtLinkAndWhenEditingFinishes) {
    VoltageTrackingWidget view(1);
    std::vector<double> sent;
    view.setTrackedVoltageTarget([&sent](double mV) { sent.push_back(mV); });
    ASSERT_EQ(sent, std::vector<double>{-70.0});
    auto* box = view.findChild<QDoubleSpinBox*>();
    box->stepUp();
    box->setValue(-55.0);
    EXPECT_EQ(sent.size(), 1u) << "steps and typed values wait for the end of the edit";
    emit box->editingFinished();
    EXPECT_EQ(sent, (std::vector<double>{-70.0, -55.0}));
    box->setValue(400.0);
    emit box->editingFinished();
    EXPECT_EQ(sent.back(), 150.0) << "only tracked voltages inside the box's range";
}

} // namespace
