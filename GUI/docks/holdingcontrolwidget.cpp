/*
 * Tunes a holding level with a knob, a read-out that turns into a spin box when clicked, an
 * activation button and a reset button, and reports the level only through signals. Ranges are
 * added first; the first one added is selected, which rescales the knob, sets its step grid and
 * recomputes the settable range from the protocol's applied range. Knob moves drive the rest:
 * onKnobValueChanged updates the read-out, the spin box and appliedValue, and emits valueChanged,
 * plus valueApplied and controlActivated when switched on and inside the settable range. Children
 * are placed by hand in placeChildren, and two needles mark the settable bounds on the dial.
 */
#include "holdingcontrolwidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>
#include <qwt_dial_needle.h>
#include <qwt_knob.h>
#include <qwt_round_scale_draw.h>

#include "activationbutton.h"
#include "dialknob.h"
#include "holdingdisplay.h"
#include "holdingrange.h"
#include "knobsteps.h"
#include "readoutgeometry.h"
#include "steppedspinbox.h"

namespace {

// Up to 10 divisions crowd the labels of a 40-pixel dial into each other; 5 keep them apart.
constexpr int DialMajorDivisions = 5;
constexpr int PageSteps = 50;
constexpr double DialNeedleLength = 0.8;
constexpr double MajorTickLength = 6.0;

// Sent as both changed and applied value when the tuner is switched off; clearRanges also resets
// appliedValue to it.
const dvkCommLib::Measurement ZeroMeasurement{0.0, dvkCommLib::UnitPfxNone, ""};

// Called twice, so the min and max markers are separate needle objects of the same red arrow look.
std::unique_ptr<QwtDialSimpleNeedle> makeNeedle() {
    return std::make_unique<QwtDialSimpleNeedle>(QwtDialSimpleNeedle::Arrow, true, Qt::red, Qt::darkGray);
}

// A prefix index outside unitPrefixes falls back to no prefix, so the label shows the bare unit
// rather than indexing past the table.
QString prefixedUnit(const dvkCommLib::RangedMeasurement_t& range) {
    const bool known = range.prefix >= 0 && range.prefix < dvkCommLib::UnitPfxNum;
    const std::string prefix = known ? dvkCommLib::unitPrefixes[static_cast<size_t>(range.prefix)] : "";
    return QString::fromStdString(prefix + range.unit);
}

} // namespace

// The spin box starts hidden and only appears over the read-out on a click. protocolAppliedRange
// starts at zero, so the settable range equals the selected range until a protocol range arrives.
HoldingControlWidget::HoldingControlWidget(QWidget* parent) :
    QWidget(parent) {
    activationButton = new ActivationButton(this);
    activationButton->setToolTip("Holding control (disabled)");
    connect(activationButton, &ActivationButton::clicked, this, &HoldingControlWidget::onActivation);

    resetButton = new QPushButton("reset", this);
    const QFontMetrics metrics(resetButton->font());
    // The trailing spaces in the measured text pad the button's width around its label.
    resetButton->setFixedSize(metrics.horizontalAdvance("reset     "), metrics.height() + 6);
    connect(resetButton, &QPushButton::clicked, this, &HoldingControlWidget::onReset);

    knob = new QwtKnob(this);
    setUpPanelKnob(knob, DialMajorDivisions);
    knob->setPageSteps(PageSteps);
    // Strip kept above the dial for the scale labels; placeChildren and sizeHint both use it.
    knobLabelHeight = QFontMetrics(knob->font()).height() + 6;

    minNeedle = makeNeedle();
    maxNeedle = makeNeedle();

    readout = new HoldingDisplay(this, true);
    readout->setOffValue(0.0);
    readout->displayHoldingValue(0.0);

    spinBox = new SteppedSpinBox(this);
    spinBox->setValue(0.0);
    spinBox->hide();

    connect(knob, &QwtKnob::valueChanged, this, &HoldingControlWidget::onKnobValueChanged);
    connect(spinBox, &SteppedSpinBox::editingFinished, this, &HoldingControlWidget::onSpinBoxEdited);

    unitLabel = new QLabel(this);
    protocolAppliedRange = dvkCommLib::RangedMeasurement_t{0.0, 0.0, 0.0, dvkCommLib::UnitPfxNone, ""};
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

HoldingControlWidget::~HoldingControlWidget() = default;

// Only the first range added is selected automatically; later ones wait for onRangeSelect.
void HoldingControlWidget::addRange(dvkCommLib::RangedMeasurement_t range) {
    ranges.append(range);
    if (ranges.size() == 1) {
        showUnit(range);
        onRangeSelect(0);
    }
}

// The knob keeps its scale and selectedRange stays as it was; only the list and the applied value
// are emptied, so onRangeSelect ignores every index until ranges are added again.
void HoldingControlWidget::clearRanges() {
    ranges.clear();
    appliedValue = ZeroMeasurement;
    readout->displayHoldingValue(0.0);
}

void HoldingControlWidget::activate(bool on) {
    activationButton->click(on);
}

bool HoldingControlWidget::isActivated() const {
    return activationButton->isActivated();
}

// NaN is dropped and the knob keeps its position. Any other value is snapped to the step grid and
// clamped before the knob takes it; the knob then emits valueChanged if its value changes.
void HoldingControlWidget::setValue(double value) {
    if (std::isnan(value)) {
        return;
    }
    knob->setValue(alignedValue(value));
}

// The measurement is converted to the selected range's prefix first, so that it lands on the
// knob's scale.
void HoldingControlWidget::setValue(dvkCommLib::Measurement value) {
    value.convertValue(selectedRange.prefix);
    setValue(value.value);
}

void HoldingControlWidget::getValue(double& value) const {
    value = knob->value();
}

void HoldingControlWidget::getValue(dvkCommLib::Measurement& value) const {
    value = dvkCommLib::Measurement{knob->value(), selectedRange.prefix, selectedRange.unit};
}

// Snaps to the grid min + n * step of the current scale: with min -100 and step 5, the value 12
// gives -100 + floor(112 / 5 + 0.5) * 5 = -100 + 22 * 5 = 10.
double HoldingControlWidget::alignedValue(double value) const {
    return alignedKnobValue(value, knob->minimum(), knob->maximum(), step);
}

// The step is derived from the scale: a -100..100 scale with 40 steps gives a step of 5.
void HoldingControlWidget::setTotalSteps(unsigned int steps) {
    // No steps leave no grid: the step in force stays.
    if (steps == 0) {
        return;
    }
    knob->setTotalSteps(steps);
    step = (knob->maximum() - knob->minimum()) / steps;
}

// knobTotalSteps returns 0 for a step that is not positive and finite, or that rounds to no steps
// over the scale; in that case both step and the knob's grid stay as they were.
void HoldingControlWidget::setSingleStep(double newStep) {
    const unsigned int steps = knobTotalSteps(knob->minimum(), knob->maximum(), newStep);
    if (steps == 0) {
        return;
    }
    step = newStep;
    knob->setTotalSteps(steps);
}

// requestRange goes out before anything changes. After that, the current knob value is converted
// into the new prefix, the scale and grid are replaced, and the value is put back, snapped to the
// new grid.
void HoldingControlWidget::onRangeSelect(int rangeIdx) {
    // Only the ranges that were added can be selected.
    if (rangeIdx < 0 || rangeIdx >= ranges.size()) {
        return;
    }
    emit requestRange(rangeIdx);

    selectedRange = ranges[rangeIdx];
    showUnit(selectedRange);

    // Read before setScale, which may move the knob to fit the new scale.
    appliedValue.value = knob->value();
    appliedValue.convertValue(selectedRange.prefix);

    // While this is set, onKnobValueChanged ignores the knob moves caused by setScale and
    // setTotalSteps, so no signal carries a value caught halfway through the range switch.
    rangeChanging = true;
    knob->setScale(selectedRange.min, selectedRange.max);
    const unsigned int steps = knobTotalSteps(selectedRange.min, selectedRange.max, selectedRange.step);
    if (steps > 0) {
        step = selectedRange.step;
        knob->setTotalSteps(steps);
    }
    // The digits first, so that the read-out shows the value with them at once.
    readout->setDecimalDigits(stepDecimalDigits(step));
    updateSettableRange();
    rangeChanging = false;

    // Restores the converted level, snapped and clamped to the new scale, once the guard is down.
    setValue(appliedValue.value);
    updateGeometry();
    placeChildren();
}

// The protocol range is converted into the selected prefix first, because settableHoldingRange
// subtracts the two ranges without converting.
void HoldingControlWidget::onProtocolAppliedRange(dvkCommLib::RangedMeasurement_t newAppliedRange) {
    protocolAppliedRange = rangeInPrefix(newAppliedRange, selectedRange.prefix);
    updateSettableRange();
}

// Pushes the new bounds to the spin box and the read-out, repaints the needles, and checks the
// applied value again. When switched on, a level that lies inside the new bounds is sent as
// applied once more.
void HoldingControlWidget::updateSettableRange() {
    settableRange = settableHoldingRange(selectedRange, protocolAppliedRange);
    spinBox->setRangedMeasurement(settableRange, SteppedSpinBox::RangeMinMax);
    readout->setSettableRange(settableRange.min, settableRange.max);
    readout->displayHoldingValue(knob->value());
    update();

    insideSettable = insideRange(appliedValue.value, settableRange);
    if (activationButton->isActivated() && insideSettable) {
        emitApplied();
    }
}

// The width adds up the button column, the knob, the read-out digits and the unit label, in
// placeChildren's left-to-right order. The height is the largest of the button column, the knob
// minus the scale it overhangs, the read-out and the label.
QSize HoldingControlWidget::sizeHint() const {
    const int buttonsWidth = std::max(activationButton->sizeHint().width(), resetButton->width());
    const int digitsWidth = ReadoutPixelsPerDigit * readout->digitCount();
    const QSize knobHint = knob->sizeHint();
    const QSize unitHint = unitLabel->sizeHint();
    const int width = buttonsWidth + knobHint.width() + digitsWidth + unitHint.width();
    const int height = std::max({activationButton->sizeHint().height() + resetButton->height() + 2,
                                 knobHint.height() + knobLabelHeight - 2 * scaleExtent() - 4, ReadoutHeight,
                                 unitHint.height()});
    return QSize(width, height);
}

// A click on the read-out or the unit label lays the spin box exactly over the read-out and opens
// it for typing; onSpinBoxEdited hides it again.
void HoldingControlWidget::mousePressEvent(QMouseEvent* event) {
    QWidget* child = childAt(event->pos());
    if (child == readout || child == unitLabel) {
        spinBox->setGeometry(readout->geometry());
        spinBox->show();
        spinBox->raise();
        spinBox->setFocus();
        spinBox->selectAll();
    }
    QWidget::mousePressEvent(event);
}

// The base handler runs first, then the children are laid out again for the new size.
void HoldingControlWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

// The widget itself paints only the needles; everything else is drawn by its children.
void HoldingControlWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawNeedles(&painter);
}

// Switching on sends the stored level, and sends it as applied only when it lies inside the
// settable bounds. Switching off sends a zero with no prefix as both the changed and the applied
// value.
void HoldingControlWidget::onActivation(bool on) {
    if (on) {
        activationButton->setToolTip("Holding control (enabled)");
        emit valueChanged(appliedValue);
        if (insideSettable) {
            emitApplied();
        }
    } else {
        activationButton->setToolTip("Holding control (disabled)");
        emit valueChanged(ZeroMeasurement);
        emit valueApplied(ZeroMeasurement);
    }
}

// The button is switched off before the move. alignedValue keeps 0 on the grid and inside the
// scale, so a 10..50 scale with step 5 resets to 10.
void HoldingControlWidget::onReset() {
    activationButton->click(false);
    setValue(alignedValue(0.0));
}

// knobGuard blocks re-entry if updating the spin box or emitting leads back here. While the tuner
// is switched off, only a zero in the selected prefix goes out, but appliedValue still follows the
// knob, so switching on later sends the knob's level.
void HoldingControlWidget::onKnobValueChanged(double value) {
    if (knobGuard) {
        return;
    }
    knobGuard = true;
    if (!rangeChanging) {
        readout->displayHoldingValue(value);
        appliedValue = dvkCommLib::Measurement{value, selectedRange.prefix, ""};
        spinBox->setValue(value);
        insideSettable = insideRange(value, settableRange);
        if (activationButton->isActivated()) {
            emit valueChanged(appliedValue);
            if (insideSettable) {
                emitApplied();
            }
        } else {
            emit valueChanged(dvkCommLib::Measurement{0.0, selectedRange.prefix, ""});
        }
    }
    knobGuard = false;
}

// spinBoxGuard keeps a second editingFinished during setValue from applying the value twice; the
// box is hidden only after that.
void HoldingControlWidget::onSpinBoxEdited() {
    if (spinBoxGuard) {
        return;
    }
    spinBoxGuard = true;
    setValue(spinBox->value());
    spinBoxGuard = false;
    spinBox->hide();
}

// controlActivated follows every applied value, so it fires on each in-range knob move while
// switched on, not only when the tuner is switched on.
void HoldingControlWidget::emitApplied() {
    emit valueApplied(appliedValue);
    emit controlActivated();
}

void HoldingControlWidget::showUnit(const dvkCommLib::RangedMeasurement_t& range) {
    unitLabel->setText(prefixedUnit(range));
}

// The needles point at settableRange.min and max on the knob's scale. They are drawn in this
// widget's coordinates, which is why the knob rectangle is shifted by the knob's position.
void HoldingControlWidget::drawNeedles(QPainter* painter) const {
    const QRect inner = scaleInnerRect();
    // The dial's own centre: the inner area's centre lies lower, as its bottom keeps the
    // open part of the scale.
    const QPointF centre = QRectF(knob->knobRect().translated(knob->pos())).center();
    // Long enough to cross the ticks, short of the labels and the neighbours.
    const double length = std::min(DialNeedleLength * inner.height(), knob->scaleDraw()->radius() + MajorTickLength);
    const QPalette::ColorGroup group = needleColorGroup(this);
    drawNeedleAtValue(painter, *minNeedle, knob, centre, length, settableRange.min, group);
    drawNeedleAtValue(painter, *maxNeedle, knob, centre, length, settableRange.max, group);
}

// The knob's geometry minus the scale extent and small margins on the left, top and right; the
// bottom edge is kept.
QRect HoldingControlWidget::scaleInnerRect() const {
    const int e = scaleExtent();
    return knob->geometry().adjusted(e + 1, e + 5, -(e + 1), 0);
}

int HoldingControlWidget::scaleExtent() const {
    return knobScaleExtent(knob, knob->font());
}

// The buttons stack in the left column with equal gaps: a height of 60 with a 24-pixel button and
// a 21-pixel reset button gives gaps of 5, so the reset button sits at y 34. The knob is raised by
// its scale extent, so only its labels reach into the label strip. The read-out is centred to the
// knob's right with the spin box over it, and the unit label follows.
void HoldingControlWidget::placeChildren() {
    const int h = height();
    const QSize buttonSize = activationButton->sizeHint();
    const QSize resetSize = resetButton->size();
    const int gap = (h - buttonSize.height() - resetSize.height()) / 3;
    activationButton->setGeometry(0, gap, buttonSize.width(), buttonSize.height());
    resetButton->move(0, buttonSize.height() + 2 * gap);

    const QSize knobSize = knob->sizeHint();
    const int knobX = std::max(buttonSize.width(), resetSize.width());
    knob->setGeometry(knobX, knobLabelHeight - scaleExtent(), knobSize.width(), knobSize.height());

    const int readoutX = knob->geometry().right() + 1;
    const int readoutW = ReadoutPixelsPerDigit * readout->digitCount();
    readout->setGeometry(readoutX, (h - ReadoutHeight) / 2, readoutW, ReadoutHeight);
    spinBox->setGeometry(readout->geometry());

    const QSize unitSize = unitLabel->sizeHint();
    unitLabel->setGeometry(readoutX + readoutW, (h - unitSize.height()) / 2, unitSize.width(), unitSize.height());
}
