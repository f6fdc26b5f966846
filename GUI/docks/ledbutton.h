#ifndef LEDBUTTON_H
#define LEDBUTTON_H

#include <QString>

class QPushButton;

// "background-color: rgb(r, g, b)" of a 0xRRGGBB colour.
QString ledStyleSheet(unsigned int color);

// A round, checkable, unchecked button in the colour of a front-panel LED.
QPushButton* makeLedButton(unsigned int color);

#endif
