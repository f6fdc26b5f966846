#include "heldrecordings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "abf.h"
#include "recoveryplaces.h"

namespace {

// The next counter of a recording's name: "x_007.abf" gives "x_008.abf", a name without
// counter gets "_000".
QString nextCounterName(const QString& path) {
    const QFileInfo info(path);
    static const QRegularExpression counted(QStringLiteral("^(.*)_(\\d{3,})$"));
    const QRegularExpressionMatch m = counted.match(info.completeBaseName());
    const QString stem = m.hasMatch() ? m.captured(1) : info.completeBaseName();
    const qint64 next = m.hasMatch() ? m.captured(2).toLongLong() + 1 : 0;
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    return info.dir().filePath(stem + QStringLiteral("_%1").arg(next, 3, 10, QLatin1Char('0')) + suffix);
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString stemOf(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

// The box's sentence, and the labbook's words, on what became of the recording.
QString endSentence(HeldRecordings::RecordingEnd_t end) {
    switch (end) {
    case HeldRecordings::StoppedProtocolOn:
        return QStringLiteral("Recording stopped; the protocol goes on without recording.");
    case HeldRecordings::StoppedStartUnrecorded:
        return QStringLiteral("Recording stopped; the protocol started now runs without recording.");
    case HeldRecordings::EndedWithProtocol:
        break;
    }
    return QStringLiteral("The recording ended with its protocol.");
}

QString endNote(HeldRecordings::RecordingEnd_t end) {
    switch (end) {
    case HeldRecordings::StoppedProtocolOn:
        return QStringLiteral("recording stopped, the protocol goes on without recording");
    case HeldRecordings::StoppedStartUnrecorded:
        return QStringLiteral("recording stopped, the protocol started now runs without recording");
    case HeldRecordings::EndedWithProtocol:
        break;
    }
    return QStringLiteral("the recording ended with its protocol");
}

} // namespace

HeldRecordings& HeldRecordings::instance() {
    static HeldRecordings recordings;
    return recordings;
}

QString HeldRecordings::copyInto(ABF& file, const QString& folder, QString& reason) {
    // The same name when it is free; a file that took it meanwhile is never overwritten.
    for (QString target = QDir(folder).filePath(QFileInfo(file.path()).fileName());; target = nextCounterName(target)) {
        const int answer = file.moveTo(target, reason);
        if (answer == ABF::Done) {
            return target;
        }
        if (answer == ABF::WriteFailed) {
            // A part copy would describe samples it does not hold: none is left.
            QFile::remove(target);
            return QString();
        }
        const QFileInfo now(target);
        if (!(now.exists() || now.isSymLink())) {
            return QString();
        }
    }
}

QString HeldRecordings::restore(ABF& file, const QString& removedPath, QString& refusals) {
    QStringList refused;
    for (const QString& folder : RecoveryPlaces::folders(QFileInfo(removedPath).absolutePath())) {
        bool made = false;
        QString reason = RecoveryPlaces::make(folder, made);
        const QString restored = reason.isEmpty() ? copyInto(file, folder, reason) : QString();
        if (!restored.isEmpty()) {
            refusals = refused.join(QLatin1Char('\n'));
            return restored;
        }
        if (made) {
            QDir().rmdir(folder); // only when nothing stayed in it
        }
        refused << QStringLiteral("%1: %2").arg(native(folder), reason);
    }
    refusals = refused.join(QLatin1Char('\n'));
    return QString();
}

void HeldRecordings::hold(std::unique_ptr<ABF> file, int sweeps, const QString& removedPath, const QString& refusals,
                          RecordingEnd_t end, const RetrySink& box, const TextSink& note) {
    held.push_back(Held_t{std::move(file), sweeps, removedPath, refusals, box, note});
    tell(held.back(), &end);
}

void HeldRecordings::tell(const Held_t& h, const RecordingEnd_t* end) const {
    // Rounded up: the room asked for is enough.
    const QString room = QString::number(std::ceil(double(h.file->size()) / 104857.6) / 10.0, 'f', 1);
    if (h.note) {
        h.note(QStringLiteral("%1 lost its folder and no folder can hold it now (%2); %3the program holds the "
                              "recording and tries again")
                   .arg(stemOf(h.removedPath), QString(h.refusals).replace(QLatin1Char('\n'), QStringLiteral("; ")),
                        end != nullptr ? endNote(*end) + QStringLiteral("; ") : QString()));
    }
    if (h.box) {
        h.box(QStringLiteral("The folder of the recording file\n%1\nwas removed during the recording, and no folder "
                             "can hold the recording now:\n%2\n\n%4The program holds the samples recorded so far; no "
                             "file has them yet. Make room for %3 MiB in one of these folders. The program tries them "
                             "again at the next recording's start, at disconnection and when its window closes, or "
                             "when you press \"Try again\".")
                  .arg(native(h.removedPath), h.refusals, room,
                       end != nullptr ? endSentence(*end) + QLatin1Char(' ') : QString()),
              [] { HeldRecordings::instance().tryAgain(TextSink()); });
    }
}

QString HeldRecordings::complete(Held_t& h, const QString& restored) {
    const int answer = h.file->finalize(std::max(1, h.sweeps));
    if (h.note) {
        h.note(QStringLiteral("%1, held since its folder was removed, is now written into %2")
                   .arg(stemOf(h.removedPath), native(restored)));
    }
    QString text = QStringLiteral("The recording\n%1\nthat no folder could hold is now written into\n%2")
                       .arg(native(h.removedPath), native(restored));
    if (answer != ABF::Done) {
        text += QStringLiteral("\n\nIts end could not be completed:\n%1.").arg(h.file->failureReason());
    }
    h.file.reset();
    return text;
}

void HeldRecordings::tryAgain(const TextSink& note, const RetrySink& box) {
    std::vector<Held_t> tried;
    tried.swap(held);
    std::vector<Held_t> still;
    for (Held_t& h : tried) {
        if (note) {
            h.note = note;
        }
        if (box) {
            h.box = box;
        }
        QString refusals;
        const QString restored = restore(*h.file, h.removedPath, refusals);
        if (restored.isEmpty()) {
            h.refusals = refusals;
            still.push_back(std::move(h));
            continue;
        }
        const QString text = complete(h, restored);
        if (h.box) {
            h.box(text, std::function<void()>());
        }
    }
    // Held again before any box shows: a box's "Try again" finds the list whole.
    const std::size_t first = held.size();
    for (Held_t& h : still) {
        held.push_back(std::move(h));
    }
    for (std::size_t i = first; i < held.size(); ++i) {
        tell(held[i]);
    }
}

QString HeldRecordings::giveUp(const TextSink& note) {
    std::vector<Held_t> tried;
    tried.swap(held);
    QStringList said;
    QStringList lost;
    for (Held_t& h : tried) {
        h.note = note;
        QString refusals;
        const QString restored = restore(*h.file, h.removedPath, refusals);
        if (!restored.isEmpty()) {
            said << complete(h, restored);
            continue;
        }
        h.file->Close();
        lost << QStringLiteral("%1\n%2").arg(native(h.removedPath), refusals);
    }
    if (!lost.isEmpty()) {
        said << QStringLiteral("The program ends, and no folder could hold these recordings, whose folders were "
                               "removed while they were recorded:\n\n%1\n\nTheir samples are lost; none could be "
                               "copied.")
                    .arg(lost.join(QStringLiteral("\n\n")));
    }
    return said.join(QStringLiteral("\n\n"));
}
