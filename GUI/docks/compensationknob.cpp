/*
 * Wraps a QwtKnob with a title above and a CompensationDisplay read-out below, and draws a red
 * needle at the compensable maximum over the knob's scale. Knob moves pass through
 * onKnobValueChanged, which updates the read-out and re-emits valueChanged unless a range change
 * is under way. Values set from outside are first snapped by alignedValue to the step that
 * setTotalSteps derives from the range. With reduced visibility the knob and needle vanish and
 * only the title and read-out remain, and both sizeHint and placeChildren follow that.
 */
#include "compensationknob.h"

#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <qwt_dial_needle.h>
#include <qwt_knob.h>

#include "compensationdisplay.h"
#include "dialknob.h"
#include "knobsteps.h"
#include "readoutgeometry.h"

namespace {

constexpr int MaxMajorDivisions = 8;
constexpr double NeedleLengthFactor = 0.7;
// Without full visibility the needle is drawn this far away, outside the widget.
constexpr int HiddenNeedleOffset = 1000;

} // namespace

CompensationKnob::CompensationKnob(const QString& label, double min, double max, int decimals, QWidget* parent) :
    QWidget(parent),
    decimals(decimals),
    knob(new QwtKnob(this)),
    compensableMax(max) {
    knob->setScale(min, max);
    setUpPanelKnob(knob, MaxMajorDivisions);
    titleGap = QFontMetrics(knob->font()).height() + 6;
    needle = std::make_unique<QwtDialSimpleNeedle>(QwtDialSimpleNeedle::Ray, true, Qt::red, Qt::darkGray);

    // The read-out must exist before the knob's signal is connected, since onKnobValueChanged
    // writes to it; the minimum is its off value, so a knob at its minimum reads OFF.
    readout = new CompensationDisplay(this, decimals, false);
    readout->setOffValue(min);
    readout->displayCompensationValue(min);

    knob->setValue(alignedValue(0.0));
    connect(knob, &QwtKnob::valueChanged, this, &CompensationKnob::onKnobValueChanged);
    // Nothing outside can be connected to valueChanged yet, so this only puts the starting value
    // on the read-out.
    forceEmit();

    // The compensable maximum starts at the top of the scale until a caller sets a lower one.
    readout->setCompensableMax(max);
    readout->displayCompensationValue(knob->value());
    update();

    title = new QLabel(label, this);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

CompensationKnob::~CompensationKnob() = default;

void CompensationKnob::setValue(double value) {
    // NaN is ignored, leaving the knob where it stood.
    if (std::isnan(value)) {
        return;
    }
    knob->setValue(alignedValue(value));
}

double CompensationKnob::alignedValue(double value) const {
    return alignedKnobValue(value, knob->minimum(), knob->maximum(), step);
}

double CompensationKnob::value() const {
    return knob->value();
}

void CompensationKnob::forceEmit() {
    onKnobValueChanged(knob->value());
}

void CompensationKnob::setTotalSteps(unsigned int steps) {
    // No steps leave no grid: the step in force stays.
    if (steps == 0) {
        return;
    }
    knob->setTotalSteps(steps);
    // For example, a scale of 0 to 100 with 50 steps gives a step of 2, which alignedValue then
    // uses.
    step = (knob->maximum() - knob->minimum()) / steps;
}

void CompensationKnob::setRange(double min, double max, int decimals, unsigned int steps, double compensableMax) {
    // The old value is set again on the new scale, so it stays where it is if it fits and is
    // snapped to the new step otherwise.
    const double previous = knob->value();
    // The scale change makes the knob report its value; only the final value counts.
    rangeChanging = true;
    knob->setScale(min, max);
    readout->setOffValue(min);
    setTotalSteps(steps);
    this->decimals = decimals;
    readout->setDecimalDigits(decimals);
    knob->setValue(alignedValue(previous));
    rangeChanging = false;
    // Listeners hear only a value that actually moved, and they hear it once.
    if (knob->value() != previous) {
        forceEmit();
    }
    setCompensableMax(compensableMax);
    updateGeometry();
    placeChildren();
}

void CompensationKnob::setCompensableMax(double value) {
    compensableMax = value;
    readout->setCompensableMax(value);
    // Redisplays the current value so the read-out reflects the new maximum at once.
    readout->displayCompensationValue(knob->value());
    update();
}

void CompensationKnob::setStepAlignment(bool on) {
    knob->setStepAlignment(on);
}

void CompensationKnob::display(double value) {
    readout->displayCompensationValue(value);
}

void CompensationKnob::setFullVisibility(bool full) {
    fullVisibility = full;
    knob->setVisible(full);
    updateGeometry();
    placeChildren();
    update();
}

QSize CompensationKnob::sizeHint() const {
    const QSize titleHint = title->sizeHint();
    const int width = std::max({titleHint.width(), knob->sizeHint().width(), readoutWidth(readout)});
    if (!fullVisibility) {
        // In reduced mode the title and read-out are stacked with no room for the knob.
        return QSize(width, titleHint.height() + ReadoutHeight);
    }
    // The knob's hinted height is added with the title gap, less twice its scale extent and 4
    // pixels where the title and read-out overlap it, matching placeChildren.
    const int height =
        titleHint.height() + knob->sizeHint().height() + titleGap - 2 * scaleExtent() - 4 + ReadoutHeight;
    return QSize(width, height);
}

void CompensationKnob::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawNeedle(&painter);
}

void CompensationKnob::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void CompensationKnob::onKnobValueChanged(double value) {
    if (rangeChanging) {
        return;
    }
    readout->displayCompensationValue(value);
    emit valueChanged(value);
}

void CompensationKnob::drawNeedle(QPainter* painter) const {
    const QRect inner = scaleInnerRect();
    QPointF centre = QRectF(inner).center();
    if (!fullVisibility) {
        // The needle is still drawn, but around a centre far outside the widget, so none of it
        // shows.
        centre += QPointF(HiddenNeedleOffset, HiddenNeedleOffset);
    }
    drawNeedleAtValue(painter, *needle, knob, centre, NeedleLengthFactor * inner.height(), compensableMax,
                      needleColorGroup(this));
}

QRect CompensationKnob::scaleInnerRect() const {
    const int shrink = knobScaleExtent(knob, font()) + 1;
    return knob->geometry().adjusted(shrink, shrink, -shrink, -shrink);
}

int CompensationKnob::scaleExtent() const {
    return knobScaleExtent(knob, knob->font());
}

void CompensationKnob::placeChildren() {
    const int w = width();
    const int dw = readoutWidth(readout);
    const int dh = ReadoutHeight;
    const int dy = height() - dh;
    const int e = scaleExtent();
    // The read-out is centred at the bottom: a 120-wide widget with an 80-wide read-out puts it at
    // x = 20.
    readout->setGeometry((w - dw) / 2, dy, dw, dh);

    const int th = title->sizeHint().height();
    if (fullVisibility) {
        // The knob's bottom overlaps the read-out, where the open part of the dial lies.
        const int kh = knob->sizeHint().height();
        // The knob's bottom sits e+3 pixels below the read-out's top, and its top follows from its
        // hinted height kh.
        const int knobBottom = dy + e + 3;
        const int knobTop = knobBottom - kh + 1;
        knob->setGeometry(0, knobTop, w, kh);
        // The title ends titleGap pixels above the inner edge of the knob's scale, which lies e
        // pixels below the knob's top.
        const int titleBottom = knobTop + e - titleGap - 1;
        title->setGeometry(0, titleBottom - th + 1, w, th);
    } else {
        title->setGeometry(0, dy - th, w, th);
    }
}
