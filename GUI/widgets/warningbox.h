#ifndef WARNINGBOX_H
#define WARNINGBOX_H

#include <functional>

class QString;
class QWidget;

// A box titled "Warning" with OK, modal to `parent`'s window (to the program without one). It
// opens without a nested event loop, so a warning given in the middle of a protocol start
// lets the start finish first; the box deletes itself when closed.
void showWarningBox(QWidget* parent, const QString& text);
// A box about what the program holds for the person to mend: the same box, but not modal, so
// the window stays usable, and with a "Try again" button beside OK when `tryAgain` is set,
// which calls it once the box is closed. One at a time: it replaces the one shown.
void showRetryBox(QWidget* parent, const QString& text, const std::function<void()>& tryAgain);
// Closes that box, when one is shown, without trying again: a final word replaces it.
void closeRetryBox();
// A box titled "Warning" with OK that the caller waits for: for the last words of a program
// that ends.
void showFinalWarningBox(QWidget* parent, const QString& text);

#endif
