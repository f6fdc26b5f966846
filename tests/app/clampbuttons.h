#ifndef TESTS_CLAMPBUTTONS_H
#define TESTS_CLAMPBUTTONS_H

// The controls dock's clamp-mode buttons, pressed as the user presses them.

#include <gtest/gtest.h>

#include <QPushButton>

#include "controlsdockwidget.h"
#include "controlsstatus.h"

inline const char* clampButtonText(int mode) {
    static const char* const texts[] = {"V Clamp", "I0 Clamp", "I Clamp"};
    return texts[mode];
}

// The user's way when `mode` is not in force; the dock's own request otherwise, as its button
// for the mode in force cannot be pressed.
inline void requestClampMode(ControlsDockWidget* controls, int mode) {
    if (mode == controls->getControlsStatus()->clampingModality) {
        emit controls->setClampingModality(mode);
        return;
    }
    QPushButton* button = nullptr;
    for (QPushButton* b : controls->findChildren<QPushButton*>()) {
        if (b->text() == clampButtonText(mode)) {
            button = b;
        }
    }
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
}

#endif
