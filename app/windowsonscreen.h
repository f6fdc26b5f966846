#ifndef WINDOWSONSCREEN_H
#define WINDOWSONSCREEN_H

class QObject;

// While `owner` lives, every window the program shows (views, floating docks, editors, dialogs
// and boxes) is brought inside its screen's free area as far as its smallest size lets it;
// one shown inside keeps its size and place. Menus and tool tips are left to Qt, and
// maximized or full-screen windows to the window system.
void keepShownWindowsOnScreen(QObject& owner);

#endif
