#ifndef SCREENFILLING_H
#define SCREENFILLING_H

class QWidget;

// Shows `window` maximized. Without a window manager nothing maximizes it: it would keep the
// size of its first contents and grow at every dock added later, down to the controls that
// scroll. So it first takes the free area of its screen, which a window manager then keeps
// as the size it returns to. From then on, whenever it has grown past that area (a dock that
// asked for more room for a moment), it is brought back inside as far as its smallest size
// lets it.
void showMaximizedFillingScreen(QWidget& window);

// Moves and shrinks `window` so its frame lies inside its screen's free area, as far as its
// smallest size lets it; a window inside stays as it is.
void keepInsideScreen(QWidget& window);

#endif
