#ifndef SCREENFILLING_H
#define SCREENFILLING_H

class QWidget;

// Shows `window` maximized. Without a window manager nothing maximizes it: it would keep the
// size of its first contents and grow at every dock added later, down to the controls that
// scroll. So it first takes the free area of its screen, which a window manager then keeps
// as the size it returns to.
void showMaximizedFillingScreen(QWidget& window);

#endif
