/*
 * The labbook dock: a note line, a read-only log with the newest note on top, and a button naming
 * the current file. Building it opens the run's labbook through RunLabbook, shows the file's tail
 * and registers the dock in a file-scope pointer, so noteAnywhere reaches it; with no dock, notes
 * go straight to the file. Each note is put in the log and then written, and tell() turns the
 * outcome into at most one box per run of failures.
 */
#include "labbook.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

#include "elidingbutton.h"
#include "labbookappend.h"
#include "labbookfiles.h"
#include "labbooktail.h"
#include "labbooktext.h"

namespace {
void warn(const QString& text) {
    QMessageBox::warning(nullptr, "Warning", text);
}

// The dock shown now; at most one exists at a time (one device session).
Labbook* openDock = nullptr;
} // namespace

Labbook::Labbook(QWidget* parent) : Labbook(&QDateTime::currentDateTime, parent) {}

Labbook::Labbook(Clock clock, QWidget* parent) : QDockWidget(parent), clock(std::move(clock)) {
    buildWidgets();
    loadLastLabbook();
    installEventFilter(this);
    // Set last, once the widgets exist; a newer dock takes the place of an older one here.
    openDock = this;
}

Labbook::~Labbook() {
    // A dock replaced by a newer one leaves the pointer to the newer one.
    if (openDock == this) {
        openDock = nullptr;
    }
}

void Labbook::noteAnywhere(const QString& note) {
    if (openDock != nullptr) {
        // Through the dock the note also appears in the log, and a failure is shown as a box.
        openDock->onNewNote(note);
        return;
    }
    const QString reason = LabbookAppend::note(note);
    if (!reason.isEmpty()) {
        // Nothing to show it in: the note is not lost unseen.
        qWarning().noquote() << "Couldn't write to the labbook file:" << reason << "\n" << note;
    }
}

void Labbook::buildWidgets() {
    setWindowTitle("Labbook");
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);

    noteLine = new QLineEdit(content);
    noteLine->setPlaceholderText("Add notes to labbook");
    log = new QTextEdit(content);
    log->setReadOnly(true);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(1, 1, 1, 1);
    buttons->setSpacing(2);
    // A long path neither widens the dock nor loses its file name: its start gives way.
    fileButton = new ElidingButton(Qt::ElideLeft, content);
    fileButton->setStyleSheet("Text-align:right");
    // With an ignored horizontal policy the layout may shrink the button below its text's width.
    fileButton->setSizePolicy(QSizePolicy::Ignored, fileButton->sizePolicy().verticalPolicy());
    newLabbookButton = new QPushButton("New labbook", content);
    buttons->addWidget(fileButton);
    buttons->addWidget(newLabbookButton);

    layout->addWidget(noteLine);
    layout->addWidget(log);
    layout->addLayout(buttons);
    setWidget(content);

    connect(fileButton, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(LabbookFiles::folder())); });
    connect(newLabbookButton, &QPushButton::clicked, this, &Labbook::onNewFileRequest);
}

void Labbook::loadLastLabbook() {
    // The path is kept even when opening failed, so the box of openError can name it.
    const RunLabbook::Opened opened = RunLabbook::open(clock().date());
    fileName = opened.path;
    if (!opened.failure.isEmpty()) {
        openError();
        return;
    }
    QFile previous(fileName);
    if (!previous.open(QIODevice::ReadOnly)) {
        openError();
        return;
    }
    showEnd(LabbookTail::read(previous));
    showFile(fileName);
}

void Labbook::showEnd(const LabbookTail::Tail& tail) {
    // One document built at once: inserting line by line is quadratic in the log's length.
    log->setPlainText(tail.newestFirst);
    if (tail.olderNotShown) {
        QTextCursor end(log->document());
        end.movePosition(QTextCursor::End);
        QTextCharFormat notice;
        notice.setFontItalic(true);
        end.insertText(LabbookTail::olderNotShownText(), notice);
    }
}

void Labbook::onNewFileRequest() {
    log->clear();
    const RunLabbook::Opened opened = RunLabbook::startNew(clock().date());
    fileName = opened.path;
    if (!opened.failure.isEmpty()) {
        openError();
        return;
    }
    // Here the button shows the name without ".txt", while loadLastLabbook and tell show the full
    // path.
    showFile(fileName.chopped(int(qstrlen(".txt"))));
}

void Labbook::showFile(const QString& shownName) {
    // Every successful open starts afresh: notes are written again, and the next failure is told.
    writing = true;
    writeFailureShown = false;
    fileButton->setText(shownName);
    fileButton->setToolTip(shownName);
}

void Labbook::openError() {
    writing = false;
    warn("Couldn't open the labbook file: " + fileName);
    // With writing false, addNote drops every note until a new labbook opens.
    hide();
}

void Labbook::onNewNote(QString note) {
    addNote(note);
}

bool Labbook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The dock filters its own events; an empty line still goes to addNote, and the event then
        // goes on to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString note = noteLine->text();
            noteLine->clear();
            addNote(note);
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void Labbook::addNote(const QString& note) {
    if (!writing) {
        return;
    }
    const QString line = LabbookText::noteLine(clock().time(), note);
    // A cursor made on the document stands at its start, so each note lands above the older ones,
    // newest first, as showEnd lays them out.
    QTextCursor(log->document()).insertText(line);
    tell(RunLabbook::write(line, clock().date()));
}

void Labbook::tell(const RunLabbook::Written& written) {
    using W = RunLabbook::Written;
    if (written.outcome == W::Done || written.outcome == W::MadeAgain) {
        writeFailureShown = false;
        folderFailureShown = false;
        // A write may land in another file, such as a labbook made again after its folder went;
        // the button then follows it.
        if (written.path != fileName) {
            fileName = written.path;
            showFile(fileName);
        }
    }
    // What went, as the user reads it: the file alone, or its folder with it.
    const QString lost = (written.onlyFileLost ? "The labbook file\n" + written.lostPath
                                               : "The labbooks folder\n" + LabbookFiles::folder()) +
                         "\nwas removed while the program ran";
    switch (written.outcome) {
    case W::Done:
    case W::NotKept:
        return;
    case W::MadeAgain:
        warn(lost +
             (written.onlyFileLost ? QString(". The notes go on in a new labbook:\n")
                                   : QString(". It was made again, and the notes go on in a new labbook:\n")) +
             written.path);
        return;
    case W::NotMadeAgain:
        // Told once until a write succeeds again; Done or MadeAgain clears the flag above.
        if (!folderFailureShown) {
            folderFailureShown = true;
            warn(lost + ", and no labbook could be made there again:\n" + written.reason +
                 ".\n\nThe notes stay in this dock; each new note tries again.");
        }
        return;
    case W::WriteFailed:
    case W::NotOpen:
        // The note stays in the log, and what the file did not take stays buffered for the
        // next write; the user hears of the first failure of a run of them.
        if (!writeFailureShown) {
            writeFailureShown = true;
            warn("Couldn't write to the labbook file: " + written.path);
        }
        return;
    }
}
