/*
 * Builds the text of the one box about all held recordings and the advice that fits their
 * refusals. Each refusal line ends with a system error text; kindOf matches that ending against
 * the C library and Qt texts of a few errno codes to sort the line into a kind. advice turns the
 * distinct kinds met into one remedy sentence, or a list of remedies, filling in the room needed
 * in MiB. heldBox joins each entry's path, refusals and first-time end sentence with that advice,
 * with its own wording for a single recording.
 */
#include "heldtexts.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

enum Kind_t { Full, ReadOnly, Permission, FileInTheWay, Other, KindCount };

// Alone, the remedy reads as a sentence; among others, as one of a list.
struct Remedy {
    const char* alone;
    const char* amongOthers;
};
// Indexed by Kind_t, so the entries must follow the enum's order; only the Full remedies contain
// %1, the room in MiB.
const Remedy Remedies[KindCount] = {
    {"Make room for %1 MiB in one of these folders.", "make room for %1 MiB on a disk that is full"},
    {"Mount the disk of one of these folders for writing.", "mount a read-only disk for writing"},
    {"Give yourself permission to write in one of these folders.",
     "give yourself permission to write in a folder that refuses it"},
    {"Move away the file that has the name of one of these folders.", "move away a file that has a folder's name"},
    {"Mend what the reason says for one of these folders.", "mend what another reason says"},
};

// The reasons are the system's texts, as the C library or Qt words them.
bool reasonSays(const QString& line, int code) {
    for (const QString& reason : {QString::fromLocal8Bit(std::strerror(code)), qt_error_string(code)}) {
        // Only a match at the line's end after ": " counts, as lines are written "folder: reason".
        if (line.endsWith(QStringLiteral(": ") + reason)) {
            return true;
        }
    }
    return false;
}

Kind_t kindOf(const QString& line) {
    struct Code {
        int code;
        Kind_t kind;
    };
    static const Code codes[] = {{ENOSPC, Full},           {EDQUOT, Full},         {EROFS, ReadOnly},
                                 {EACCES, Permission},     {EPERM, Permission},    {EEXIST, FileInTheWay},
                                 {ENOTDIR, FileInTheWay}};
    // The first code whose text ends the line decides; a line matching none is Other.
    for (const Code& c : codes) {
        if (reasonSays(line, c.code)) {
            return c.kind;
        }
    }
    return Other;
}

} // namespace

namespace HeldTexts {

QString advice(const QString& refusals, qint64 bytes) {
    // Rounded up: the room asked for is enough.
    const QString room = QString::number(std::ceil(double(bytes) / 104857.6) / 10.0, 'f', 1);
    std::vector<Kind_t> met;
    for (const QString& line : refusals.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const Kind_t kind = kindOf(line);
        // Each kind once, in the order first met, so the remedies follow the refusals.
        if (std::find(met.begin(), met.end(), kind) == met.end()) {
            met.push_back(kind);
        }
    }
    // No non-empty line at all still gets the general remedy.
    if (met.empty()) {
        met.push_back(Other);
    }
    if (met.size() == 1) {
        return QString::fromLatin1(Remedies[met.front()].alone).replace(QStringLiteral("%1"), room);
    }
    QStringList remedies;
    for (const Kind_t kind : met) {
        remedies << QString::fromLatin1(Remedies[kind].amongOthers).replace(QStringLiteral("%1"), room);
    }
    return QStringLiteral("Do one of these: %1.").arg(remedies.join(QStringLiteral("; ")));
}

QString heldBox(const std::vector<Held_t>& held) {
    QStringList refusals;
    qint64 bytes = 0;
    // Bytes are summed over every held recording, so the room asked for holds them all.
    for (const Held_t& h : held) {
        refusals << h.refusals;
        bytes += h.bytes;
    }
    const QString end = QStringLiteral("The program holds the samples recorded so far; no file has them yet. %1 The "
                                       "program tries them again at the next recording's start, at disconnection and "
                                       "when its window closes, or when you press \"Try again\".")
                            .arg(advice(refusals.join(QLatin1Char('\n')), bytes));
    if (held.size() == 1) {
        const QString said = held.front().endSentence;
        return QStringLiteral("The folder of the recording file\n%1\nwas removed during the recording, and no folder "
                              "can hold the recording now:\n%2\n\n%3")
            .arg(QDir::toNativeSeparators(held.front().removedPath), held.front().refusals,
                 said.isEmpty() ? end : said + QLatin1Char(' ') + end);
    }
    QStringList each;
    for (const Held_t& h : held) {
        QString one = QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(h.removedPath), h.refusals);
        if (!h.endSentence.isEmpty()) {
            one += QLatin1Char('\n') + h.endSentence;
        }
        each << one;
    }
    return QStringLiteral("The folders of these recording files were removed during their recording, and no folder "
                          "can hold them now:\n\n%1\n\n%2")
        .arg(each.join(QStringLiteral("\n\n")), end);
}

} // namespace HeldTexts
