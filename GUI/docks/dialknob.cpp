/*
 * Helpers shared by the panel's Qwt knobs: one gives a knob its raised look, tick lengths,
 * 210-degree sweep and usage tooltip; one measures the scale's extent in whole pixels; and two
 * draw a needle over a knob, picking colours from the widget's enabled and focus state and
 * pointing it at a given value.
 */
#include "dialknob.h"

#include <QPainter>
#include <QWidget>
#include <cmath>
#include <qwt_dial_needle.h>
#include <qwt_knob.h>
#include <qwt_round_scale_draw.h>
#include <qwt_scale_map.h>

void setUpPanelKnob(QwtKnob* knob, int maxMajorDivisions) {
    knob->setScaleMaxMajor(maxMajorDivisions);
    knob->setKnobStyle(QwtKnob::Raised);
    knob->setKnobWidth(40);
    knob->setBorderWidth(2);
    knob->setMarkerStyle(QwtKnob::Triangle);
    knob->setMarkerSize(8);
    knob->setStepAlignment(true);
    knob->setTotalAngle(210.0);
    knob->setAlignment(Qt::AlignTop);
    knob->scaleDraw()->setTickLength(QwtScaleDiv::MinorTick, 4);
    knob->scaleDraw()->setTickLength(QwtScaleDiv::MediumTick, 4);
    knob->scaleDraw()->setTickLength(QwtScaleDiv::MajorTick, 6);
    knob->setToolTip("Usage: click and hold to move freely,\n"
                     "use the mouse wheel to make fine steps,\n"
                     "hold shift to increase mouse wheel steps.\n"
                     "Alternatively use arrows for fine steps,\n"
                     "or use pag up/down to increase the step.");
}

int knobScaleExtent(const QwtKnob* knob, const QFont& font) {
    // Rounding up means a fractional extent such as 12.3 reserves 13 pixels, so the space never
    // falls short of the drawn scale.
    return static_cast<int>(std::ceil(knob->scaleDraw()->extent(font)));
}

QPalette::ColorGroup needleColorGroup(const QWidget* widget) {
    // A disabled widget takes the Disabled group whatever its focus; otherwise focus picks Active
    // over Inactive.
    if (!widget->isEnabled()) {
        return QPalette::Disabled;
    }
    return widget->hasFocus() ? QPalette::Active : QPalette::Inactive;
}

void drawNeedleAtValue(QPainter* painter, const QwtDialSimpleNeedle& needle, const QwtKnob* knob,
                       const QPointF& centre, double length, double value, QPalette::ColorGroup group) {
    // The knob's scale map gives degrees clockwise from 12 o'clock; the needle wants them
    // counter-clockwise from 3 o'clock.
    const double direction = 90.0 - knob->scaleMap().transform(value);
    // A value mapping to 0 degrees, at 12 o'clock, gives direction 90, straight up; one mapping to
    // 90 degrees, at 3 o'clock, gives 0.
    needle.draw(painter, centre, length, direction, group);
}
