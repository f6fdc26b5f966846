/*
 * Builds one compensation group widget: a vertical column holding a header row (title, activation
 * button, expanding filler), then any option rows, then a framed box of knobs laid out along the
 * given orientation. The button's clicks are re-emitted as activateCompensation. activate goes
 * through the button's click(on), while setActivationState only sets its checked state.
 * setFullVisibility switches the title, the button and every added knob between the full and the
 * reduced form.
 */
#include "compensationsgroupbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "activationbutton.h"
#include "compensationknob.h"

CompensationsGroupBox::CompensationsGroupBox(const QString& title, const QString& shortTitle,
                                             Qt::Orientation orientation) :
    QWidget(nullptr),
    title(title),
    shortTitle(shortTitle),
    orientation(orientation) {
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(1, 3, 1, 1);
    mainLayout->setSpacing(1);

    auto* header = new QHBoxLayout;
    titleLabel = new QLabel(title);
    titleLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    button = new ActivationButton;
    button->setToolTip("Activate/deactivate compensation");
    auto* filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    header->addWidget(titleLabel);
    header->addWidget(button);
    header->addWidget(filler);
    mainLayout->addLayout(header);

    knobFrame = new QGroupBox;
    if (orientation == Qt::Vertical) {
        knobLayout = new QVBoxLayout(knobFrame);
    } else {
        knobLayout = new QHBoxLayout(knobFrame);
    }
    knobLayout->setContentsMargins(1, 1, 1, 1);
    knobLayout->setSpacing(1);
    mainLayout->addWidget(knobFrame);

    connect(button, &ActivationButton::clicked, this, &CompensationsGroupBox::activateCompensation);
}

void CompensationsGroupBox::addOption(QWidget* option) {
    // optionRow starts at 1, so the first option goes just below the header at index 0 and each
    // later one goes below the previous option but above the knob frame. For example, two options
    // land at indices 1 and 2, and the frame moves to 3.
    mainLayout->insertWidget(optionRow, option);
    optionRow++;
}

void CompensationsGroupBox::addKnob(CompensationKnob* knob) {
    knobLayout->addWidget(knob);
    knobs.append(knob);
}

void CompensationsGroupBox::addClosingSpacer() {
    const bool vertical = orientation == Qt::Vertical;
    // The spacer stretches along the knob layout's direction and stays fixed across it, so the
    // knobs are packed at the start of the frame.
    knobLayout->addItem(new QSpacerItem(1, 1, vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                                        vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed));
}

void CompensationsGroupBox::activate(bool on) {
    button->click(on);
}

void CompensationsGroupBox::setActivationState(bool on) {
    button->setChecked(on);
}

void CompensationsGroupBox::setFullVisibility(bool full) {
    // The short title is appended with no separator and must carry its own spacing; the button is
    // hidden only in the reduced form.
    titleLabel->setText(full ? title : title + shortTitle);
    button->setVisible(full);
    for (CompensationKnob* knob : knobs) {
        knob->setFullVisibility(full);
    }
}
