#include "runlabbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "labbookfiles.h"
#include "openfileplace.h"

namespace RunLabbook {

namespace {

struct State {
    std::unique_ptr<QFile> file;
    QString path;
    // The labbooks folder the run's labbook was chosen in: another home folder is another
    // run's (tests run many in one process).
    QString folder;
    // Lines that wait for a labbook to be made again.
    QString waiting;
    bool lost = false;
    bool onlyFileLost = false;
    QString lostPath;
};

State& state() {
    static State s;
    return s;
}

bool keepingNone = false;

void forgetAnotherHome(State& s) {
    const QString folder = LabbookFiles::folder();
    if (s.folder != folder) {
        s = State();
        s.folder = folder;
    }
}

bool removed(const State& s) {
    return OpenFilePlace::of(s.file->handle(), s.path) == OpenFilePlace::Removed;
}

// Appending only, so no line lands on another; `mode` adds NewOnly for a labbook that must not
// exist yet. The lines that waited go first.
Opened openFile(State& s, const QString& path, QIODevice::OpenMode mode) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | mode)) {
        return {path, file->errorString()};
    }
    s.file = std::move(file);
    s.path = path;
    s.lost = false;
    if (!s.waiting.isEmpty()) {
        // What the file does not take stays in its buffer for the next write.
        s.file->write(s.waiting.toUtf8());
        s.file->flush();
        s.waiting.clear();
    }
    return {path, QString()};
}

// The labbook modified last, or a new one of the day.
Opened choose(State& s, const QDate& date) {
    const QString folder = LabbookFiles::folder();
    QDir().mkpath(folder);
    const QString latest = LabbookFiles::latest(folder);
    if (!latest.isEmpty()) {
        return openFile(s, latest, QIODevice::NotOpen);
    }
    // Whatever holds the name already (a folder, a device) is not written into.
    return openFile(s, LabbookFiles::datedBase(folder, date) + ".txt", QIODevice::NewOnly);
}

Written makeAgain(State& s, const QString& line, const QDate& date) {
    s.waiting += line;
    const QString folder = LabbookFiles::folder();
    if (!s.lost) {
        s.lost = true;
        s.onlyFileLost = QFileInfo(folder).isDir();
        s.lostPath = s.path;
    }
    s.file.reset();
    Written w;
    w.onlyFileLost = s.onlyFileLost;
    w.lostPath = s.lostPath;
    QDir().mkpath(folder);
    w.path = LabbookFiles::firstFree(folder, date) + ".txt";
    auto file = std::make_unique<QFile>(w.path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::NewOnly)) {
        w.reason = file->errorString();
    } else {
        const QByteArray bytes = s.waiting.toUtf8();
        if (file->write(bytes) != bytes.size() || !file->flush()) {
            w.reason = file->errorString();
            // Ours, and without the lines: the next write tries again. (QFile::remove would
            // keep it, its closing flush failing too.)
            file->close();
            QFile::remove(w.path);
        }
    }
    if (!w.reason.isEmpty()) {
        w.outcome = Written::NotMadeAgain;
        return w;
    }
    s.file = std::move(file);
    s.path = w.path;
    s.waiting.clear();
    s.lost = false;
    w.outcome = Written::MadeAgain;
    return w;
}

} // namespace

Opened open(const QDate& date) {
    State& s = state();
    forgetAnotherHome(s);
    if (s.file && !removed(s)) {
        return {s.path, QString()};
    }
    s.file.reset();
    return choose(s, date);
}

Opened startNew(const QDate& date) {
    State& s = state();
    forgetAnotherHome(s);
    s.file.reset();
    return openFile(s, LabbookFiles::firstFree(s.folder, date) + ".txt", QIODevice::NewOnly);
}

Written write(const QString& line, const QDate& date) {
    Written w;
    if (keepingNone) {
        w.outcome = Written::NotKept;
        return w;
    }
    State& s = state();
    forgetAnotherHome(s);
    if (!s.file && !s.lost) {
        const Opened opened = choose(s, date);
        if (!opened.failure.isEmpty()) {
            w.outcome = Written::NotOpen;
            w.path = opened.path;
            w.reason = opened.failure;
            return w;
        }
    }
    if (s.lost || removed(s)) {
        return makeAgain(s, line, date);
    }
    w.path = s.path;
    const QByteArray bytes = line.toUtf8();
    if (s.file->write(bytes) != bytes.size() || !s.file->flush()) {
        w.outcome = Written::WriteFailed;
        w.reason = s.file->errorString();
    }
    return w;
}

void keepNone() {
    keepingNone = true;
}

bool kept() {
    return !keepingNone;
}

} // namespace RunLabbook
