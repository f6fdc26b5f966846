/*
 * Tests the resistance estimation view, which shows one value label and a pulses box. A channel
 * selector in the toolbar is the only toolbar entry, and the toolbar is hidden with a single
 * channel. Each call to `onResult` rewrites the label with a prefixed ohm text, or with "-" when
 * the value is NaN. The tests also check that repeated results only repaint and do not cause
 * layouts, and that the class reports its base's meta-object class name.
 */
#include "resistanceestimationwidget.h"

#include "measurementtext.h"

#include "layoutrequests.h"
#include "qstringprinter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The value label is the first label that is none of the fixed captions and not styled red.
// Changing a caption's text would make this function pick the wrong label.
QLabel* valueLabel(ResistanceEstimationWidget& view) {
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->text() != "RTot: " && label->text() != "Average over" && label->text() != "pulses" &&
            label->styleSheet() != "color: red") {
            return label;
        }
    }
    return nullptr;
}

// The meta-object's class name is "AnalysisWidget", the name of the base class.
TEST(ResistanceEstimationWidget, HasNoMetaObjectOfItsOwn) {
    ResistanceEstimationWidget view(1);
    EXPECT_STREQ(view.metaObject()->className(), "AnalysisWidget");
    EXPECT_EQ(view.windowTitle(), "Resistance Estimation");
}

// 2.5e9 becomes "2.5 G" with the ohm sign, and a negative value keeps its sign. NaN shows "-", and
// infinity keeps the unit after the "inf" text.
TEST(ResistanceEstimationWidget, ValueTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::string ohm = ohmUnit;
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {2.5e9, "2.5 G" + ohm},
        {-3.2e6, "-3.2 M" + ohm},
        {std::nan(""), "-"},
        {inf, "inf  " + ohm},
    };
    ResistanceEstimationWidget view(1);
    QLabel* value = valueLabel(view);
    ASSERT_NE(value, nullptr);
    // Before any result, the label shows "-".
    EXPECT_EQ(value->text(), "-");
    for (const auto& c : cases) {
        view.onResult(c.value);
        EXPECT_EQ(value->text(), QString::fromStdString(c.text)) << c.value;
    }
}

// A result per few pulses repaints the value; it does not lay out the view and the window.
TEST(ResistanceEstimationWidget, ResultsDoNotLayOutTheView) {
    // The first result happens before `settle`, so any layout it causes is not counted. The four
    // results after it must lead to zero layouts.
    ResistanceEstimationWidget view(1);
    view.resize(300, 200);
    view.show();
    view.onResult(2.5e9);
    LayoutRequests requests;
    requests.settle();
    for (double resistance : {1.5e9, 3.3e9, 4.7e9, 2.2e9}) {
        view.onResult(resistance);
        QApplication::processEvents();
    }
    EXPECT_EQ(requests.layouts, 0);
}

// The toolbar is hidden with one channel. With two channels, its only visible non-separator entry
// is a combo box. The combo holds one item per channel in both cases.
TEST(ResistanceEstimationWidget, ToolBarOnlyWithTwoChannels) {
    for (unsigned int channels : {1u, 2u}) {
        ResistanceEstimationWidget view(channels);
        auto* toolBar = view.findChild<QToolBar*>();
        EXPECT_EQ(toolBar->isHidden(), channels == 1);
        int visibleWidgets = 0;
        for (QAction* action : toolBar->actions()) {
            if (action->isVisible() && !action->isSeparator()) {
                ++visibleWidgets;
                EXPECT_NE(qobject_cast<QComboBox*>(toolBar->widgetForAction(action)), nullptr);
            }
        }
        EXPECT_EQ(visibleWidgets, channels > 1 ? 1 : 0);
        EXPECT_EQ(view.findChild<QComboBox*>()->count(), static_cast<int>(channels));
    }
}

// The pulses box ranges from 1 to 32 and starts at 16.
TEST(ResistanceEstimationWidget, PulsesBox) {
    ResistanceEstimationWidget view(1);
    QSpinBox* box = view.pulsesBox();
    EXPECT_EQ(box->minimum(), 1);
    EXPECT_EQ(box->maximum(), 32);
    EXPECT_EQ(box->value(), 16);
}

} // namespace
