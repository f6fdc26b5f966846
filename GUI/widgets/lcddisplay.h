#ifndef LCDDISPLAY_H
#define LCDDISPLAY_H

#include <QLCDNumber>

// Seven-segment read-out, yellow on black.
class LcdDisplay : public QLCDNumber {
public:
    explicit LcdDisplay(QWidget* parent = nullptr);
};

#endif
