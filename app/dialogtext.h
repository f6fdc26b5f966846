#ifndef DIALOGTEXT_H
#define DIALOGTEXT_H

#include <QString>

class QDialog;

// What a person would have read in `box`: a message box's texts; of any other dialog, first
// what answering it as by Escape did (UnansweredDialog), then what it shows, a line each: its
// labels, and its fields with their values after the label of their row. A box shown over it
// is a window of its own, not part of its text.
QString dialogText(QDialog& box);

#endif
