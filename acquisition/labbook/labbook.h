#ifndef LABBOOK_H
#define LABBOOK_H

#include <QDateTime>
#include <QDockWidget>
#include <QString>
#include <QTextStream>

#include <functional>

class QEvent;
class QFile;
class QLineEdit;
class QPushButton;
class QTextEdit;
namespace LabbookTail {
struct Tail;
}

// Dock of time-stamped notes of the day. Each note goes to the top of the log and, flushed
// at once, to the end of a UTF-8 labbook file; at start the labbook modified last is
// continued, its last lines shown (LabbookTail). Other parts of the program add notes
// through onNewNote.
class Labbook : public QDockWidget {
    Q_OBJECT

public:
    // Local date and time of a note and of a new labbook's name.
    using Clock = std::function<QDateTime()>;

    explicit Labbook(QWidget* parent = nullptr);
    explicit Labbook(Clock clock, QWidget* parent = nullptr);
    ~Labbook() override;

    // A note of a part of the program that may outlive the dock, such as a held recording
    // written after a disconnection or at the program's end: into the open dock's labbook, or
    // without a dock into the labbook the next dock continues.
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
    // Opens fileName for writing with a UTF-8 stream and shows `shownName` on the file
    // button; the open error when that fails.
    void openForWriting(QIODevice::OpenMode mode, const QString& shownName);
    void openError();
    void closeFile();
    void addNote(const QString& note);
    // The open labbook was removed, alone or with its folder: the folder and a labbook of the
    // day are made again, and the notes not yet written go there.
    void restartAfterRemoval(const QString& line);

    QLineEdit* noteLine;
    QTextEdit* log;
    QPushButton* fileButton;
    QPushButton* newLabbookButton;
    QFile* labbookFile = nullptr;
    QTextStream stream;
    QString fileName; // full path with ".txt"
    Clock clock;
    bool writeFailureShown = false;
    // The labbooks folder went and no labbook could be made again: notes wait in `unwritten`
    // for the next one to try again.
    bool folderLost = false;
    bool folderFailureShown = false;
    // The labbook went but its folder stayed: the boxes name the file.
    bool onlyFileLost = false;
    QString unwritten;
};

#endif
