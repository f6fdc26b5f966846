#ifndef WARNINGBOX_H
#define WARNINGBOX_H

#include <functional>

class QString;
class QWidget;

// A box titled "Warning" with OK, modal to `parent`'s window (to the program without one). It
// opens without a nested event loop, so a warning given in the middle of a protocol start
// lets the start finish first; the box deletes itself when closed.
void showWarningBox(QWidget* parent, const QString& text);
// The same box with a "Try again" button beside OK, which calls `tryAgain` once the box is closed.
void showRetryBox(QWidget* parent, const QString& text, const std::function<void()>& tryAgain);
// A box titled "Warning" with OK that the caller waits for: for the last words of a program
// that ends.
void showFinalWarningBox(QWidget* parent, const QString& text);

#endif
