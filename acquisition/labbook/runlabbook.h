#ifndef RUNLABBOOK_H
#define RUNLABBOOK_H

#include <QDate>
#include <QString>

// The one writer of this run's labbook. Every line of it goes through one open file, opened for
// appending, whoever writes it: the dock's notes and the notes the program writes with no dock
// to take them (held recordings, the program's end). So each line stays whole and in the order
// written, in the file the dock shows. The run's labbook is chosen once, when first needed: the
// labbook modified last, or a new one of the day; it stays the run's across docks until "New
// labbook" starts another or it is removed and made again. A labbook saved into the folder
// later takes none of its lines. Says nothing itself: its callers tell. GUI thread only.
namespace RunLabbook {

struct Opened {
    QString path;    // full path with ".txt"
    QString failure; // the system's reason when it could not be opened, else empty
};

struct Written {
    enum Outcome_t {
        Done,         // written, to `path`
        WriteFailed,  // `path` did not take it: it waits in the file's buffer for the next write
        MadeAgain,    // the labbook was gone: a new one, `path`, holds the line and those that waited
        NotMadeAgain, // the labbook was gone and none could be made: the line waits for the next write
        NotOpen,      // no labbook could be opened at `path`
        NotKept       // this run keeps no labbook
    };
    Outcome_t outcome = Done;
    QString path;
    QString reason; // the system's reason of a failure
    // MadeAgain and NotMadeAgain: what went, as the user reads it, the labbook alone (its path)
    // or its folder with it.
    bool onlyFileLost = false;
    QString lostPath;
};

// The run's labbook, open for appending; chosen at the first call, or again when its file is
// gone. `date` names a new one.
Opened open(const QDate& date);
// "New labbook": the run goes on in a new labbook of `date`, never one that exists.
Opened startNew(const QDate& date);
// Appends `line` (whole, with its line feed) to the run's labbook, opened first if need be.
Written write(const QString& line, const QDate& date);

// A run that must leave every file as it is (a refused second start): from now on nothing is
// written, and every write is NotKept.
void keepNone();
bool kept();

} // namespace RunLabbook

#endif
