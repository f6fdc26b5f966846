/*
 * Shows one channel's offset compensation at a time: the selector picks the channel, and the
 * read-out, spin box and limit flag show that channel's entry in offsets. Offsets arrive per
 * channel through offsetCompensated and stay NaN until reported. The buttons only emit the
 * selected index. Clicking the read-out swaps it for the spin box, and finishing the edit emits
 * overrideCompensation with the typed value in the control's prefix and unit.
 */
#include "offsetcompensationwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "compensationdisplay.h"
#include "readouttexts.h"
#include "steppedspinbox.h"

namespace {

const char* const CompensateStyle =
    ".QPushButton{color:white; background:rgb(119, 77, 37); font-weight:bold; font-size:12px}"
    "QPushButton:disabled{color:rgb(200, 200, 200); background-color:rgb(143, 128, 112);}";

// A prefix index outside unitPrefixes falls back to no prefix, so only the bare unit is shown.
QString unitText(const dvkCommLib::CompensationControl_t& control) {
    const bool known = control.prefix >= 0 && control.prefix < dvkCommLib::UnitPfxNum;
    const std::string prefix = known ? dvkCommLib::unitPrefixes[static_cast<size_t>(control.prefix)] : "";
    return QString::fromStdString(prefix + control.unit);
}

// An offset not yet reported shows as 0 in the spin box, while the read-out receives the NaN
// unchanged.
double boxValue(double offset) {
    return std::isnan(offset) ? 0.0 : offset;
}

} // namespace

OffsetCompensationWidget::OffsetCompensationWidget(unsigned int channels, dvkCommLib::CompensationControl_t control,
                                                   QWidget* parent) :
    QWidget(parent),
    control(std::move(control)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);

    selector = new QComboBox;
    for (unsigned int ch = 0; ch < channels; ch++) {
        selector->addItem(QString("Ch %1").arg(ch + 1));
    }
    // With a single channel there is nothing to choose, so the selector is hidden at index 0 and
    // the signals still carry channel 0.
    if (channels == 1) {
        selector->hide();
        selector->setCurrentIndex(0);
    }

    compensateButton = new QPushButton("Offset compensation");
    compensateButton->setStyleSheet(CompensateStyle);

    requestButton = new QPushButton("Request");
    requestButton->setFixedWidth(QFontMetrics(QApplication::font()).horizontalAdvance("Request   "));
    requestButton->hide();

    // The filler takes up spare width between the buttons and the right-aligned values.
    auto* filler = new QWidget;
    filler->setMinimumWidth(0);
    filler->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    limitLabel = new QLabel;
    limitLabel->setStyleSheet(".QLabel{color: red; font-weight: bold}");
    limitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Zero width while there is no flag; checkSaturation widens the label to fit its text.
    limitLabel->setFixedWidth(0);

    unitLabel = new QLabel(unitText(this->control));
    unitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unitLabel->setFixedWidth(QFontMetrics(QApplication::font()).horizontalAdvance(unitLabel->text()));

    readout = new CompensationDisplay(this, this->control.decimals, true);
    readout->displayCompensationValue(std::numeric_limits<double>::quiet_NaN());

    valueBox = new SteppedSpinBox;
    dvkCommLib::RangedMeasurement_t range;
    range.min = this->control.min;
    range.max = this->control.max;
    range.step = this->control.step;
    range.prefix = this->control.prefix;
    range.unit = this->control.unit;
    valueBox->setRangedMeasurement(range, SteppedSpinBox::RangeMinMax);
    valueBox->setValue(0.0);
    valueBox->hide();

    for (QWidget* widget : {static_cast<QWidget*>(selector), static_cast<QWidget*>(compensateButton),
                            static_cast<QWidget*>(requestButton), filler, static_cast<QWidget*>(limitLabel),
                            static_cast<QWidget*>(readout), static_cast<QWidget*>(valueBox),
                            static_cast<QWidget*>(unitLabel)}) {
        layout->addWidget(widget);
    }

    // One slot per channel, with NaN meaning no offset reported yet; offsetCompensated drops
    // channels beyond this size.
    offsets.fill(std::numeric_limits<double>::quiet_NaN(), static_cast<int>(channels));

    connect(compensateButton, &QPushButton::clicked, this, &OffsetCompensationWidget::onCompensateOffset);
    connect(requestButton, &QPushButton::clicked, this, &OffsetCompensationWidget::onOffsetInquiry);
    connect(selector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OffsetCompensationWidget::onChannelSelected);
    connect(valueBox, &SteppedSpinBox::editingFinished, this, &OffsetCompensationWidget::onOverrideEdited);
}

void OffsetCompensationWidget::offsetCompensated(unsigned int channel, double value) {
    // A channel the device does not have has no offset to keep.
    if (channel >= static_cast<unsigned int>(offsets.size())) {
        return;
    }
    offsets[static_cast<int>(channel)] = value;
    // The offsets of other channels are only stored, and are shown when those channels are
    // selected.
    if (static_cast<int>(channel) == selector->currentIndex()) {
        showOffset(value);
    }
}

void OffsetCompensationWidget::setChannelIdx(int channel) {
    selector->setCurrentIndex(channel);
}

// Sets the flag to MAX or MIN when the value reaches a limit of the control; otherwise the label
// shrinks to zero width so it takes no room.
void OffsetCompensationWidget::checkSaturation(double value) {
    limitLabel->setText(::checkSaturation(value, control.min, control.max));
    limitLabel->setFixedWidth(limitLabel->text().isEmpty()
                                  ? 0
                                  : limitLabel->fontMetrics().horizontalAdvance(limitLabel->text()));
}

void OffsetCompensationWidget::onCompensateOffset() {
    emit compensateOffset(selector->currentIndex());
}

void OffsetCompensationWidget::onOffsetInquiry() {
    emit offsetInquiry(selector->currentIndex());
}

void OffsetCompensationWidget::onChannelSelected(int channel) {
    // An index outside offsets, such as -1 from an empty selector, is ignored.
    if (channel < 0 || channel >= offsets.size()) {
        return;
    }
    showOffset(offsets[channel]);
    emit channelSelected(channel);
}

// Only the read-out opens the editor: the read-out is hidden and the spin box next to it in the
// layout shows in its place.
void OffsetCompensationWidget::mousePressEvent(QMouseEvent* event) {
    if (childAt(event->pos()) == readout) {
        readout->hide();
        valueBox->show();
        valueBox->setFocus();
        valueBox->selectAll();
    }
    QWidget::mousePressEvent(event);
}

void OffsetCompensationWidget::onOverrideEdited() {
    // editingFinished also comes from the focus leaving the hidden box.
    if (valueBox->isHidden()) {
        return;
    }
    valueBox->hide();
    readout->show();
    // The typed value goes out for the selected channel. The stored offset and the read-out keep
    // the old value until offsetCompensated reports a new one.
    emit overrideCompensation(selector->currentIndex(),
                              dvkCommLib::Measurement{valueBox->value(), control.prefix, control.unit});
}

// Keeps the spin box, the read-out and the limit flag on the same value.
void OffsetCompensationWidget::showOffset(double value) {
    valueBox->setValue(boxValue(value));
    readout->displayCompensationValue(value);
    checkSaturation(value);
}
