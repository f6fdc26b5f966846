/*
 * Shows a MathML formula as a label whose size hint is the formula's own laid-out size.
 */
#include "formulawidget.h"

#include <QFont>

FormulaWidget::FormulaWidget(QString text, QWidget* parent)
    : QwtTextLabel(parent), formulaText(text, QwtText::MathMLText) {
    formulaText.setFont(QFont(QStringLiteral("Helvetica"), 20, 75, false));
    formulaText.setColor(Qt::lightGray);
    setText(formulaText);
}

QSize FormulaWidget::sizeHint() const {
    const QSizeF size = formulaText.textSize(formulaText.font());
    // Casting truncates, so a width of 120.7 becomes 120.
    return QSize(static_cast<int>(size.width()), static_cast<int>(size.height()));
}

QSize FormulaWidget::minimumSizeHint() const {
    return sizeHint();
}
