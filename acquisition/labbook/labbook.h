#ifndef LABBOOK_H
#define LABBOOK_H

#include <QDateTime>
#include <QDockWidget>
#include <QString>

#include <functional>

#include "runlabbook.h"

class QEvent;
class QLineEdit;
class QPushButton;
class QTextEdit;
namespace LabbookTail {
struct Tail;
}

// Dock of time-stamped notes of the day. Each note goes to the top of the log and, flushed
// at once, to the end of the run's UTF-8 labbook (RunLabbook), whose last lines it shows
// (LabbookTail). Other parts of the program add notes through onNewNote.
class Labbook : public QDockWidget {
    Q_OBJECT

public:
    // Local date and time of a note and of a new labbook's name.
    using Clock = std::function<QDateTime()>;

    explicit Labbook(QWidget* parent = nullptr);
    explicit Labbook(Clock clock, QWidget* parent = nullptr);
    ~Labbook() override;

    // A note of a part of the program that may outlive the dock, such as a held recording
    // written after a disconnection or at the program's end: through the open dock, or
    // without a dock into the run's labbook.
    static void noteAnywhere(const QString& note);

    // The note line's Return or Enter key adds a typed note.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onNewNote(QString note);
    void onNewFileRequest();

private:
    void buildWidgets();
    void loadLastLabbook();
    // The end of the continued labbook in the log, with a line saying so below it when older
    // notes are left out.
    void showEnd(const LabbookTail::Tail& tail);
    void showFile(const QString& shownName);
    void openError();
    void addNote(const QString& note);
    // The boxes of a note's write: a failure, the labbook removed and made again or not.
    void tell(const RunLabbook::Written& written);

    QLineEdit* noteLine;
    QTextEdit* log;
    QPushButton* fileButton;
    QPushButton* newLabbookButton;
    QString fileName; // full path with ".txt"
    Clock clock;
    // A labbook was opened: notes are written. After the open error they are dropped.
    bool writing = false;
    // The first failure of a run of them is told.
    bool writeFailureShown = false;
    bool folderFailureShown = false;
};

#endif
