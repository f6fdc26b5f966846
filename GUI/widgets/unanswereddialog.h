#ifndef UNANSWEREDDIALOG_H
#define UNANSWEREDDIALOG_H

#include <QString>

// A dialog whose caller keeps or drops something by its answer. When the program ends with
// nobody to answer it, it is answered as by Escape, and its text says first what that answer
// did.
class UnansweredDialog {
public:
    // One sentence, or empty when the answer changes nothing worth telling.
    virtual QString unansweredText() const = 0;

protected:
    ~UnansweredDialog() = default;
};

#endif
