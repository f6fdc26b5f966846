#ifndef WARNINGBOX_H
#define WARNINGBOX_H

class QString;
class QWidget;

// A box titled "Warning" with OK, modal to `parent`'s window (to the program without one). It
// opens without a nested event loop, so a warning given in the middle of a protocol start
// lets the start finish first; the box deletes itself when closed.
void showWarningBox(QWidget* parent, const QString& text);

#endif
