/*
 * Draws a push button whose text lines are each shortened to the style's contents width, less one
 * space per side. text() keeps the full string.
 */
#include "elidingbutton.h"

#include <QStringList>
#include <QStyleOptionButton>
#include <QStylePainter>

ElidingButton::ElidingButton(Qt::TextElideMode mode, QWidget* parent) : QPushButton(parent), mode(mode) {}

int ElidingButton::textWidth() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // A little room on both sides, as the style leaves around a label.
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() -
           2 * fontMetrics().horizontalAdvance(QLatin1Char(' '));
}

QString ElidingButton::shownText() const {
    const int width = textWidth();
    QStringList lines = text().split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Each line is cut on its own, so a short line stays whole beside a shortened one.
        line = fontMetrics().elidedText(line, mode, width);
    }
    return lines.join(QLatin1Char('\n'));
}

void ElidingButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the option's copy is shortened; the button's text and its size hint still use the full
    // string.
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButton, option);
}
