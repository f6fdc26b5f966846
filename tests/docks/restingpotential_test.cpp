// The resting potential read-out, alone and inside the controls panel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSignalSpy>
#include <cmath>
#include <limits>

#include "controlsdockwidget.h"
#include "dockbench.h"
#include "restingdisplay.h"
#include "restingpotentialwidget.h"

namespace {

// Only the first voltage mean reaches the display: the second one, 0.5, never appears in the
// expected texts.
NoiseReportResult_t voltageMean(double value, int prefix) {
    NoiseReportResult_t result;
    result.voltageMeans = {{value, prefix, "V"}, {0.5, prefix, "V"}};
    result.currentMeans = {{1.0, 1, "A"}};
    return result;
}

// One decimal, zero-padded to three integer digits after any sign. Zero, NaN, or a value equal to
// the off argument give "OFF". For example, -0.04 rounds to "-000.0" and keeps its sign, while
// -1234.5 is longer than the padding and shows in full.
TEST(RestingValueText, PaddedAfterTheSignOrOff) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        double off;
        const char* text;
    } cases[] = {
        {-65.2, 0.0, "-065.2"}, {5.3, 0.0, "005.3"}, {123.4, 0.0, "123.4"}, {-0.04, 0.0, "-000.0"},
        {0.0, 0.0, "OFF"},      {nan, 0.0, "OFF"},    {7.0, 7.0, "OFF"},     {-1234.5, 0.0, "-1234.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(restingValueText(c.value, 1, c.off).toStdString(), c.text) << c.value;
    }
}

// With the third argument true the display is 80x25 and has five digits; with it false it is
// 64x25. displayRestingValue uses the same padded text.
TEST(RestingDisplay, SizeByDigits) {
    RestingDisplay wide(nullptr, 1, true);
    RestingDisplay narrow(nullptr, 1, false);
    EXPECT_EQ(wide.size(), QSize(80, 25));
    EXPECT_EQ(wide.digitCount(), 5);
    EXPECT_EQ(narrow.size(), QSize(64, 25));
    wide.displayRestingValue(-65.2);
    EXPECT_EQ(wide.text(), "-065.2");
}

// While inactive, results change neither the display nor the stored value, which stays 0.0 at
// prefix 5. Once active, -0.0652 at prefix 5 is stored as -65.2 at prefix 4.
TEST(RestingPotentialWidget, ShowsMillivoltsOnlyWhileActive) {
    RestingPotentialWidget widget;
    auto* display = widget.findChild<RestingDisplay*>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->text(), "OFF");
    EXPECT_EQ(display->size(), QSize(80, 25));

    widget.onNoiseReportResult(voltageMean(-0.0652, 5));
    EXPECT_EQ(display->text(), "OFF") << "results while inactive change nothing";
    EXPECT_EQ(widget.getRestingPotential().value, 0.0);
    EXPECT_EQ(widget.getRestingPotential().prefix, 5);
    EXPECT_EQ(widget.getRestingPotential().unit, "V");

    widget.setActive(true);
    widget.onNoiseReportResult(voltageMean(-0.0652, 5));
    EXPECT_EQ(display->text(), "-065.2");
    EXPECT_DOUBLE_EQ(widget.getRestingPotential().value, -65.2);
    EXPECT_EQ(widget.getRestingPotential().prefix, 4);
    EXPECT_EQ(widget.getRestingPotential().unit, "V");

    // For example, -65200 at prefix 2 is -0.0652 at prefix 4, which one decimal rounds to
    // "-000.1".
    widget.onNoiseReportResult(voltageMean(-65200.0, 2)); // nanovolts become millivolts too
    EXPECT_EQ(display->text(), "-000.1");
    widget.onNoiseReportResult(voltageMean(0.0, 5));
    EXPECT_EQ(display->text(), "OFF");
    widget.onNoiseReportResult(NoiseReportResult_t{});
    EXPECT_EQ(display->text(), "OFF") << "a result without voltage channels is ignored";

    widget.onNoiseReportResult(voltageMean(-0.0652, 5));
    // Deactivating freezes both the display and getRestingPotential at the last accepted value.
    widget.setActive(false);
    widget.onNoiseReportResult(voltageMean(-0.01, 5));
    EXPECT_EQ(display->text(), "-065.2") << "the last value stays";
    EXPECT_DOUBLE_EQ(widget.getRestingPotential().value, -65.2);
}

// The button is found by its tooltip. It stays disabled until setActive(true), and because it is
// checkable each click emits recordI0 with the new state: true, false, true.
TEST(RestingPotentialWidget, RecordButtonSignalsOnlyWhileActive) {
    RestingPotentialWidget widget;
    QSignalSpy spy(&widget, &RestingPotentialWidget::recordI0);
    QAbstractButton* button = nullptr;
    for (QAbstractButton* b : widget.findChildren<QAbstractButton*>()) {
        if (b->toolTip() == "Record resting potential") {
            button = b;
        }
    }
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isCheckable());
    EXPECT_EQ(button->size(), QSize(32, 32));

    widget.setActive(true);
    button->click();
    button->click();
    button->click();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    EXPECT_EQ(spy.at(1).at(0).toBool(), false);
    // Deactivating unchecks the button without emitting recordI0.
    widget.setActive(false);
    EXPECT_EQ(spy.count(), 3) << "deactivating emits nothing";
    EXPECT_FALSE(button->isChecked());
}

// The panel forwards its noiseReportResult signal to the resting read-out, which is inactive in
// voltage clamp and becomes active once "I0 Clamp" is clicked.
TEST(RestingPotentialInPanel, PanelRelaysResultsAndReadsTheValue) {
    DemoLib demo("Dravik Demo");
    ControlsDockWidget panel(&demo.lib);
    auto* display = panel.findChild<RestingDisplay*>();
    ASSERT_NE(display, nullptr);

    emit panel.noiseReportResult(voltageMean(-0.0652, 5));
    EXPECT_EQ(display->text(), "OFF") << "voltage clamp: inactive";

    buttonText(panel, "I0 Clamp")->click();
    emit panel.noiseReportResult(voltageMean(-0.0652, 5));
    EXPECT_EQ(display->text(), "-065.2");
    EXPECT_DOUBLE_EQ(panel.getRestingPotential().value, -65.2);
    EXPECT_EQ(panel.getRestingPotential().prefix, 4);
}

} // namespace
