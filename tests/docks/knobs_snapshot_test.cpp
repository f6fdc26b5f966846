// Pictures of the holding tuner and the compensation widgets for a person to look at. They are
// written only when MORVANE_SNAPSHOT_DIR names a folder, e.g. under
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb MORVANE_SNAPSHOT_DIR=/tmp/x docks_tests
#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "commlib.h"
#include "compensationknob.h"
#include "compensationsgroupbox.h"
#include "holdingcontrolwidget.h"
#include "offsetcompensationwidget.h"

namespace {

// SetUp reads the demo device's voltage ranges and three compensation controls, then disconnects,
// so the widgets below are built without a live connection.
class KnobSnapshots : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the variable the tests are skipped, not failed, so plain test runs write no
        // files.
        folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
        if (folder.isEmpty()) {
            GTEST_SKIP() << "MORVANE_SNAPSHOT_DIR not set";
        }
        // mkpath also creates missing parent folders.
        QDir().mkpath(folder);
        dvkCommLib::CommLib lib;
        ASSERT_EQ(lib.connect("Dravik Demo"), 0u);
        ASSERT_EQ(lib.getVCVoltageRanges(voltageRanges), 0u);
        ASSERT_EQ(lib.getLiquidJunctionControl(offsetControl), 0u);
        ASSERT_EQ(lib.getPipetteCapacitanceControl(pipette), 0u);
        ASSERT_EQ(lib.getMembraneCapacitanceControl(membrane), 0u);
        (void)lib.disconnect(); // teardown: nothing left to check
    }
    // Checks that the PNG was written, and hides the widget again after the grab.
    void save(QWidget& widget, const QString& name) {
        widget.show();
        QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
        widget.hide();
    }
    // Builds a knob from a control's name, ends and decimals, with total steps set to one fewer
    // than the control's steps.
    CompensationKnob* makeKnob(const dvkCommLib::CompensationControl_t& control) {
        auto* knob = new CompensationKnob(QString::fromStdString(control.name), control.min, control.max,
                                          control.decimals);
        knob->setTotalSteps(static_cast<unsigned int>(control.steps - 1));
        return knob;
    }

    QString folder;
    std::vector<dvkCommLib::RangedMeasurement_t> voltageRanges;
    dvkCommLib::CompensationControl_t offsetControl, pipette, membrane;
};

// Both tuners get every demo voltage range and the same protocol. -65 is meant to show a settable
// value, and 470 the Err read-out.
TEST_F(KnobSnapshots, HoldingTuners) {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* settable = new HoldingControlWidget;
    auto* err = new HoldingControlWidget;
    for (HoldingControlWidget* tuner : {settable, err}) {
        for (const auto& range : voltageRanges) {
            tuner->addRange(range);
        }
        // A protocol from -100 to +50 mV around the holding level.
        tuner->onProtocolAppliedRange({-0.1, 0.05, 0.001, 5, "V"});
        tuner->activate(true);
        layout->addWidget(tuner);
    }
    settable->setValue(-65.0);
    err->setValue(470.0);
    save(panel, "holding_tuners");
}

// The same pair of knobs appears twice, once in full visibility and once reduced. The membrane
// knob's compensable maximum of 200 sits above its value of 120.
TEST_F(KnobSnapshots, CompensationGroupFullAndReduced) {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    for (bool full : {true, false}) {
        auto* box = new CompensationsGroupBox("Pipette & membrane", " (V Clamp)", Qt::Horizontal);
        auto* cp = makeKnob(pipette);
        auto* cm = makeKnob(membrane);
        box->addKnob(cp);
        box->addKnob(cm);
        box->addClosingSpacer();
        cp->setValue(12.5);
        cm->setValue(120.0);
        cm->setCompensableMax(200.0);
        box->activate(true);
        box->setFullVisibility(full);
        layout->addWidget(box);
    }
    save(panel, "compensation_group");
}

// The second row is compensated to the control's maximum, to picture a saturated offset next to an
// ordinary one.
TEST_F(KnobSnapshots, OffsetRows) {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* row = new OffsetCompensationWidget(4, offsetControl);
    row->offsetCompensated(0, 13.2);
    auto* saturated = new OffsetCompensationWidget(1, offsetControl);
    saturated->offsetCompensated(0, offsetControl.max);
    layout->addWidget(row);
    layout->addWidget(saturated);
    // The width is fixed at 460, and the height follows the panel's own size hint.
    panel.resize(460, panel.sizeHint().height());
    save(panel, "offset_rows");
}

} // namespace
