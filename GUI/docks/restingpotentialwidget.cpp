/*
 * Shows the first voltage mean of each noise report on a read-out and offers a checkable button
 * whose clicks leave as `recordI0`. `setActive` gates both. While inactive, results are ignored,
 * the button is disabled and unchecked, and no signal is emitted. The last accepted measurement is
 * kept, already converted, for `getRestingPotential`.
 */
#include "restingpotentialwidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <limits>

#include "restingdisplay.h"

namespace {

constexpr int MilliPrefix = 4;

QIcon recordIcon(bool recording) {
    return QIcon(recording ? ":/imgs/recording protocol.png" : ":/imgs/record protocol.png");
}

} // namespace

RestingPotentialWidget::RestingPotentialWidget(QWidget* parent) :
    QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);

    layout->addWidget(new QLabel("Resting potential"));

    auto* spacer = new QWidget;
    spacer->setMinimumWidth(0);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(spacer);

    display = new RestingDisplay(this, 1, true);
    display->setOffValue(0.0);
    display->setFixedSize(80, 25);
    // NaN shows "OFF" until the first result is accepted.
    display->displayRestingValue(std::numeric_limits<double>::quiet_NaN());
    layout->addWidget(display);

    auto* unitLabel = new QLabel("mV");
    unitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is fixed to exactly the width of its text, so the expanding spacer takes all spare
    // room.
    unitLabel->setFixedWidth(QFontMetrics(unitLabel->font()).horizontalAdvance(unitLabel->text()));
    layout->addWidget(unitLabel);

    recordButton = new QPushButton;
    recordButton->setIcon(recordIcon(false));
    recordButton->setIconSize(QSize(30, 30));
    recordButton->setFixedSize(32, 32);
    recordButton->setToolTip("Record resting potential");
    recordButton->setCheckable(true);
    recordButton->setChecked(false);
    // Stays disabled until `setActive(true)`.
    recordButton->setEnabled(false);
    layout->addWidget(recordButton);

    connect(recordButton, &QPushButton::clicked, this, &RestingPotentialWidget::onRecording);
}

void RestingPotentialWidget::setActive(bool active) {
    this->active = active;
    recordButton->setEnabled(active);
    if (!active) {
        // `setChecked` does not emit `clicked`, so `onRecording` is called directly to reset the
        // icon. `active` is already false here, so no `recordI0` is emitted.
        recordButton->setChecked(false);
        onRecording(false);
    }
}

dvkCommLib::Measurement RestingPotentialWidget::getRestingPotential() const {
    return restingPotential;
}

void RestingPotentialWidget::onNoiseReportResult(NoiseReportResult_t result) {
    // An empty mean list leaves the previous value and the display unchanged.
    if (!active || result.voltageMeans.empty()) {
        return;
    }
    restingPotential = result.voltageMeans.front();
    // The conversion happens in place, so the stored measurement returned by `getRestingPotential`
    // carries the `MilliPrefix` prefix too.
    restingPotential.convertValue(MilliPrefix);
    display->displayRestingValue(restingPotential.value);
}

void RestingPotentialWidget::onRecording(bool flag) {
    recordButton->setIcon(recordIcon(flag));
    if (active) {
        // The icon always follows the button, but the signal only leaves while active.
        emit recordI0(flag);
    }
}
