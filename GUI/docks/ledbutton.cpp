/*
 * Builds round, checkable LED buttons: a fixed square masked to a slightly smaller ellipse,
 * coloured by a style sheet made from a 0xRRGGBB value.
 */
#include "ledbutton.h"

#include <QPushButton>
#include <QRegion>

namespace {

constexpr int ButtonSize = 20;
constexpr int DiscSize = 18;

} // namespace

// 0xFF8000 gives rgb(255, 128, 0).
QString ledStyleSheet(unsigned int color) {
    return QString("background-color: rgb(%1, %2, %3)")
        .arg((color >> 16) & 0xFF)
        .arg((color >> 8) & 0xFF)
        .arg(color & 0xFF);
}

QPushButton* makeLedButton(unsigned int color) {
    auto* led = new QPushButton;
    led->setCheckable(true);
    led->setChecked(false);
    led->setFixedSize(ButtonSize, ButtonSize);
    led->setMask(QRegion(0, 0, DiscSize, DiscSize, QRegion::Ellipse));
    led->setStyleSheet(ledStyleSheet(color));
    return led;
}
