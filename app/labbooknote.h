#ifndef LABBOOKNOTE_H
#define LABBOOKNOTE_H

class QString;

// Adds `line` to the labbook while no dock takes it (LabbookAppend). A line the labbook
// refuses is not dropped without a word: standard output says why.
void noteInLabbook(const QString& line);

#endif
