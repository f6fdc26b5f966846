/*
 * Builds the common widgets of the pulse-estimate views: the framed area, the pulse-count row, and
 * the value and warning labels.
 */
#include "estimateparts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Bounds and default of the pulse count that the row's spin box offers.
const int minimumPulses = 1;
const int maximumPulses = 32;
const int defaultPulses = 16;

} // namespace

void frameEstimateArea(QFrame* frame) {
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    // Maximum vertically keeps the framed area at its hinted height.
    frame->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
}

QSpinBox* addPulsesRow(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* box = new QSpinBox;
    box->setRange(minimumPulses, maximumPulses);
    box->setValue(defaultPulses);
    auto* filler = new QWidget;
    // Takes the spare width, so the label, box and unit stay packed at the left.
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(new QLabel(QStringLiteral("Average over")));
    row->addWidget(box);
    row->addWidget(new QLabel(QStringLiteral("pulses")));
    row->addWidget(filler);
    layout->addLayout(row);
    return box;
}

QLabel* makeEstimateLabel(const QString& text, Qt::Alignment horizontal) {
    auto* label = new QLabel(text);
    // The caller's horizontal alignment is combined with vertical centring.
    label->setAlignment(horizontal | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    return label;
}

QLabel* makeWarningLabel(const QString& styleSheet) {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(styleSheet);
    QFont font = label->font();
    font.setPointSize(8);
    font.setWeight(75);
    label->setFont(font);
    return label;
}
