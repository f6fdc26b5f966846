#ifndef DIALKNOB_H
#define DIALKNOB_H

#include <QPalette>

class QFont;
class QPainter;
class QPointF;
class QWidget;
class QwtDialSimpleNeedle;
class QwtKnob;

// The look shared by the panels' knobs: a raised 210-degree dial open at the bottom, with a
// triangle marker, short ticks and the usage tool tip.
void setUpPanelKnob(QwtKnob* knob, int maxMajorDivisions);

// Pixels the knob's scale (ticks and labels) takes outside the dial for a font, rounded up.
int knobScaleExtent(const QwtKnob* knob, const QFont& font);

// Colour group a needle is drawn with: Disabled, else Active with focus, else Inactive.
QPalette::ColorGroup needleColorGroup(const QWidget* widget);

// Draws a needle from centre pointing at value on the knob's scale.
void drawNeedleAtValue(QPainter* painter, const QwtDialSimpleNeedle& needle, const QwtKnob* knob,
                       const QPointF& centre, double length, double value, QPalette::ColorGroup group);

#endif
