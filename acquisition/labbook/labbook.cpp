#include "labbook.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

#include <memory>
#include <utility>

#include "elidingbutton.h"
#include "labbookappend.h"
#include "labbookfiles.h"
#include "labbooktail.h"
#include "labbooktext.h"
#include "openfileplace.h"

namespace {
const char* const Codec = "UTF-8";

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
    openDock = this;
}

Labbook::~Labbook() {
    if (openDock == this) {
        openDock = nullptr;
    }
    closeFile();
}

void Labbook::noteAnywhere(const QString& note) {
    if (openDock != nullptr) {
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
    const QString folder = LabbookFiles::folder();
    fileName = LabbookFiles::latest(folder);
    if (fileName.isEmpty()) {
        fileName = LabbookFiles::datedBase(folder, clock().date()) + ".txt";
        openForWriting(QIODevice::WriteOnly | QIODevice::Truncate, fileName);
        return;
    }
    QFile previous(fileName);
    if (!previous.open(QIODevice::ReadOnly)) {
        openError();
        return;
    }
    showEnd(LabbookTail::read(previous));
    previous.close();
    openForWriting(QIODevice::WriteOnly | QIODevice::Append, fileName);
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
    closeFile();
    log->clear();
    const QString name = LabbookFiles::firstFree(LabbookFiles::folder(), clock().date());
    fileName = name + ".txt";
    openForWriting(QIODevice::WriteOnly | QIODevice::Truncate, name);
}

void Labbook::openForWriting(QIODevice::OpenMode mode, const QString& shownName) {
    labbookFile = new QFile(fileName);
    if (!labbookFile->open(mode)) {
        openError();
        return;
    }
    stream.setDevice(labbookFile);
    stream.setCodec(Codec);
    writeFailureShown = false;
    folderLost = false;
    if (!unwritten.isEmpty()) {
        // Notes that waited for a labbook since its folder went.
        stream << unwritten;
        stream.flush();
        unwritten.clear();
    }
    fileButton->setText(shownName);
    fileButton->setToolTip(shownName);
}

void Labbook::openError() {
    warn("Couldn't open the labbook file: " + fileName);
    closeFile();
    hide();
}

void Labbook::closeFile() {
    stream.setDevice(nullptr);
    delete labbookFile; // closes it, writing what is still buffered
    labbookFile = nullptr;
}

void Labbook::onNewNote(QString note) {
    addNote(note);
}

bool Labbook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString note = noteLine->text();
            noteLine->clear();
            addNote(note);
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void Labbook::addNote(const QString& note) {
    if (labbookFile == nullptr && !folderLost) {
        return;
    }
    const QString line = LabbookText::noteLine(clock().time(), note);
    QTextCursor(log->document()).insertText(line);
    if (folderLost || OpenFilePlace::of(labbookFile->handle(), fileName) == OpenFilePlace::Removed) {
        restartAfterRemoval(line);
        return;
    }
    stream << line;
    stream.flush();
    if (stream.status() == QTextStream::Ok) {
        writeFailureShown = false;
        return;
    }
    // The note stays in the log, and what the file did not take stays buffered for the
    // next flush; the user hears of the first failure of a run of them.
    stream.resetStatus();
    if (!writeFailureShown) {
        writeFailureShown = true;
        warn("Couldn't write to the labbook file: " + fileName);
    }
}

void Labbook::restartAfterRemoval(const QString& line) {
    closeFile();
    unwritten += line;
    const QString folder = LabbookFiles::folder();
    if (!folderLost) {
        onlyFileLost = QFileInfo(folder).isDir();
    }
    // What went, as the user reads it: the file alone, or its folder with it.
    const QString lost = (onlyFileLost ? "The labbook file\n" + fileName : "The labbooks folder\n" + folder) +
                         "\nwas removed while the program ran";
    QDir().mkpath(folder);
    const QString path = LabbookFiles::firstFree(folder, clock().date()) + ".txt";
    auto file = std::make_unique<QFile>(path);
    QString reason;
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        reason = file->errorString();
    } else {
        const QByteArray bytes = unwritten.toUtf8();
        if (file->write(bytes) != bytes.size() || !file->flush()) {
            reason = file->errorString();
            // Ours, and without the notes: the next note tries again. (QFile::remove would
            // keep it, its closing flush failing too.)
            file->close();
            QFile::remove(path);
        }
    }
    if (!reason.isEmpty()) {
        folderLost = true;
        if (!folderFailureShown) {
            folderFailureShown = true;
            warn(lost + ", and no labbook could be made there again:\n" + reason +
                 ".\n\nThe notes stay in this dock; each new note tries again.");
        }
        return;
    }
    fileName = path;
    labbookFile = file.release();
    stream.setDevice(labbookFile);
    stream.setCodec(Codec);
    unwritten.clear();
    folderLost = false;
    folderFailureShown = false;
    writeFailureShown = false;
    fileButton->setText(path);
    fileButton->setToolTip(path);
    warn(lost +
         (onlyFileLost ? QString(". The notes go on in a new labbook:\n")
                       : QString(". It was made again, and the notes go on in a new labbook:\n")) +
         path);
}
