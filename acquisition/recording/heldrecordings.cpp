/*
 * Holds open recording files whose folder vanished mid-recording in one process-wide instance, and
 * keeps trying to place them. hold appends an entry, rewrites the on-disk record through
 * heldrecord, notes it in the labbook and shows one box about every held recording. That box's
 * "Try again" calls tryAgain, which sends each entry through restore and completes the file where
 * a place takes it; giveUp is the last try as the program ends, closing what no place takes. After
 * every change to the list, keepRecord rewrites the record, so a killed run can report its losses
 * at the next start.
 */
#include "heldrecordings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "abf.h"
#include "heldrecord.h"
#include "heldtexts.h"
#include "recordingnames.h"
#include "recoveryplaces.h"

namespace {

// The next counter of a recording's name: "x_007.abf" gives "x_008.abf", a name without
// counter gets "_000".
QString nextCounterName(const QString& path) {
    const QFileInfo info(path);
    // At least three digits count as a counter: "x_1.abf" does not match and gives "x_1_000.abf".
    static const QRegularExpression counted(QStringLiteral("^(.*)_(\\d{3,})$"));
    const QRegularExpressionMatch m = counted.match(info.completeBaseName());
    const QString stem = m.hasMatch() ? m.captured(1) : info.completeBaseName();
    // The width of 3 is only a minimum: "x_999" gives 1000 and the name "x_1000".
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

// What became of the recording: the box's sentence and the labbook's words.
struct EndWords {
    const char* sentence;
    const char* note;
};

EndWords endWords(HeldRecordings::RecordingEnd_t end) {
    switch (end) {
    case HeldRecordings::StoppedProtocolOn:
        return {"Recording stopped; the protocol goes on without recording.",
                "recording stopped, the protocol goes on without recording"};
    case HeldRecordings::StoppedStartUnrecorded:
        return {"Recording stopped; the protocol started now runs without recording.",
                "recording stopped, the protocol started now runs without recording"};
    case HeldRecordings::EndedWithProtocol:
        break;
    }
    return {"The recording ended with its protocol.", "the recording ended with its protocol"};
}

} // namespace

HeldRecordings& HeldRecordings::instance() {
    static HeldRecordings recordings;
    return recordings;
}

QString HeldRecordings::copyInto(ABF& file, const QString& folder, QString& reason) {
    // The same name when it is free; a file that took it meanwhile is never overwritten, and
    // the name of another recording of this run is never taken.
    const QString own = file.path();
    // The loop ends only by a return; a name another recording of this run has is skipped, and a
    // failed move onto something already there goes on to the next counter name.
    for (QString target = QDir(folder).filePath(QFileInfo(own).fileName());; target = nextCounterName(target)) {
        // same lets the file keep its own name when the folder made again is the one it was in.
        if (RecordingNames::taken(target) && !RecordingNames::same(target, own)) {
            continue;
        }
        const int answer = file.moveTo(target, reason);
        if (answer == ABF::Done) {
            // Claimed at once, so no later recording of this run can pick the same name.
            RecordingNames::take(target);
            return target;
        }
        if (answer == ABF::WriteFailed) {
            // A part copy would describe samples it does not hold: none is left.
            QFile::remove(target);
            return QString();
        }
        const QFileInfo now(target);
        // Nothing at the target, not even a dangling link, means the name was not in the way, so
        // the reason goes back; otherwise the next counter name is tried.
        if (!(now.exists() || now.isSymLink())) {
            return QString();
        }
    }
}

QString HeldRecordings::restore(ABF& file, const QString& removedPath, QString& refusals) {
    QStringList refused;
    // Places are tried in order; the first that takes the file ends the search, and refusals still
    // lists the places before it.
    for (const QString& folder : RecoveryPlaces::folders(QFileInfo(removedPath).absolutePath())) {
        bool made = false;
        QString reason = RecoveryPlaces::make(folder, made);
        // A folder that could not be made is not tried; its making error becomes that place's
        // reason.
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

void HeldRecordings::setLabbook(TextSink sink) {
    labbook = std::move(sink);
}

void HeldRecordings::noteInLabbook(const QString& note) const {
    if (labbook) {
        labbook(note);
    }
}

// The recording's own labbook sink when it has one, else the program's labbook.
void HeldRecordings::say(const Held_t& h, const QString& line) const {
    if (h.note) {
        h.note(line);
    } else {
        noteInLabbook(line);
    }
}

void HeldRecordings::hold(std::unique_ptr<ABF> file, int sweeps, const QString& removedPath, const QString& refusals,
                          RecordingEnd_t end, const RetrySink& box, const TextSink& note) {
    const EndWords words = endWords(end);
    held.push_back(Held_t{std::move(file), sweeps, removedPath, refusals, box, note, QString(),
                          QString::fromLatin1(words.sentence)});
    // The record is written before the box shows, so a run killed while the box is up still names
    // this file.
    keepRecord();
    noteHeld(held.back(), QString::fromLatin1(words.note) + QStringLiteral("; "));
    showBox(box, QStringList());
    // Told once: a later box could only be out of date on it.
    held.back().endSaid.clear();
}

void HeldRecordings::keepRecord() {
    std::vector<heldrecord::Held_t> record;
    for (const Held_t& h : held) {
        record.push_back({h.removedPath, h.file->size()});
    }
    // Nothing held and nothing recorded: nothing to write, on a disk that may refuse it.
    if (record.empty() && !recordKept) {
        return;
    }
    const QString failed = heldrecord::write(record);
    if (failed.isEmpty()) {
        // recordKept is true only while a non-empty record is on disk, so an empty list clears the
        // group once and then writes nothing more.
        recordKept = !record.empty();
        return;
    }
    if (!record.empty()) {
        qWarning("The record of the held recordings was not written (%s): a run killed now could not say "
                 "at the next start that they were lost",
                 qPrintable(failed));
    } else {
        qWarning("The record of the held recordings could not be cleared (%s): the next start may say that "
                 "recordings were lost which this run no longer held",
                 qPrintable(failed));
    }
}

void HeldRecordings::noteHeld(Held_t& h, const QString& endWords) const {
    // A retry meeting exactly the same refusals says nothing new; a change in the reasons is noted
    // again.
    if (h.noted == h.refusals) {
        return;
    }
    h.noted = h.refusals;
    say(h, QStringLiteral("%1 lost its folder and no folder can hold it now (%2); %3the program holds the recording and "
                          "tries again")
               .arg(stemOf(h.removedPath), QString(h.refusals).replace(QLatin1Char('\n'), QStringLiteral("; ")),
                    endWords));
}

void HeldRecordings::showBox(const RetrySink& box, const QStringList& before) const {
    if (!box) {
        return;
    }
    QStringList texts = before;
    std::vector<HeldTexts::Held_t> set;
    for (const Held_t& h : held) {
        set.push_back({h.removedPath, h.refusals, h.file->size(), h.endSaid});
    }
    // Once the program ends, what it would try later is not said: only the outcome, which
    // giveUp tells.
    const bool offered = !set.empty() && !ending;
    if (offered) {
        texts << HeldTexts::heldBox(set);
    }
    if (texts.isEmpty()) {
        return;
    }
    // The button goes through instance() with no sinks, so each recording keeps its own box and
    // labbook.
    box(texts.join(QStringLiteral("\n\n")),
        offered ? [] { HeldRecordings::instance().tryAgain(TextSink()); } : std::function<void()>());
}

QString HeldRecordings::complete(Held_t& h, const QString& restored) const {
    // A gap-free file with 0 sweeps is finalised with 1.
    const int answer = h.file->finalize(std::max(1, h.sweeps));
    say(h, QStringLiteral("%1, held since its folder was removed, is now written into %2")
               .arg(stemOf(h.removedPath), native(restored)));
    QString text = QStringLiteral("The recording\n%1\nthat no folder could hold is now written into\n%2")
                       .arg(native(h.removedPath), native(restored));
    if (answer != ABF::Done) {
        text += QStringLiteral("\n\nIts end could not be completed:\n%1.").arg(h.file->failureReason());
    }
    // The ABF is released here; the entry itself is dropped with the caller's tried list.
    h.file.reset();
    return text;
}

void HeldRecordings::tryAgain(const TextSink& note, const RetrySink& box) {
    if (held.empty()) {
        return;
    }
    std::vector<Held_t> tried;
    // The list is moved out first, so only the entries that fail again go back into held.
    tried.swap(held);
    // The box of the latest recording, unless one is given.
    const RetrySink shown = box ? box : tried.back().box;
    QStringList placed;
    std::vector<Held_t> still;
    for (Held_t& h : tried) {
        // A given note or box replaces the entry's own for good, so later lines and boxes go to
        // the current ones.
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
        placed << complete(h, restored);
    }
    // Held again before the box shows: its "Try again" finds the list whole.
    for (Held_t& h : still) {
        held.push_back(std::move(h));
    }
    // Written once the list is whole again: placed files drop out of the record.
    keepRecord();
    for (Held_t& h : held) {
        noteHeld(h);
    }
    showBox(shown, placed);
}

QString HeldRecordings::giveUp(const TextSink& note) {
    std::vector<Held_t> tried;
    tried.swap(held);
    QStringList said;
    QStringList lost;
    for (Held_t& h : tried) {
        if (note) {
            h.note = note;
        }
        QString refusals;
        const QString restored = restore(*h.file, h.removedPath, refusals);
        if (!restored.isEmpty()) {
            said << complete(h, restored);
            continue;
        }
        // Nothing is added back, so held stays empty after giveUp.
        h.file->Close();
        say(h, QStringLiteral("%1, held since its folder was removed, could not be written anywhere before the "
                              "program ended (%2); its samples are lost")
                   .arg(stemOf(h.removedPath), QString(refusals).replace(QLatin1Char('\n'), QStringLiteral("; "))));
        lost << QStringLiteral("%1\n%2").arg(native(h.removedPath), refusals);
    }
    // With held empty, this clears a kept record, so the next start reports none of these; the
    // returned text tells of them instead.
    keepRecord();
    // Reset so a later hold or tryAgain offers "Try again" again.
    ending = false;
    if (!lost.isEmpty()) {
        said << QStringLiteral("The program ends, and no folder could hold these recordings, whose folders were "
                               "removed while they were recorded:\n\n%1\n\nTheir samples are lost; none could be "
                               "copied.")
                    .arg(lost.join(QStringLiteral("\n\n")));
    }
    return said.join(QStringLiteral("\n\n"));
}
