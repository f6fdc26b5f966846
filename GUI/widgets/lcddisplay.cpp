/*
 * A flat yellow-on-black LCD number, silver when disabled. text() returns the last string passed
 * to display, exactly as given.
 */
#include "lcddisplay.h"

LcdDisplay::LcdDisplay(QWidget* parent) :
    QLCDNumber(parent) {
    setStyleSheet("QWidget{color: yellow; background-color: black;} QWidget:disabled{color: silver;}");
    setFrameShadow(QFrame::Plain);
    setSegmentStyle(QLCDNumber::Flat);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setSmallDecimalPoint(true);
}

void LcdDisplay::display(const QString& text) {
    shownText = text;
    // Stored before display, so text() returns it even when the LCD cannot show every character.
    QLCDNumber::display(text);
}

QString LcdDisplay::text() const {
    return shownText;
}
