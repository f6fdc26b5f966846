/*
 * Keeps a list of held recordings, each a path and a byte count, as an array group in the
 * application's QSettings, and words the texts that report them as lost. write replaces the whole
 * group with the given list, or only removes it when the list is empty, and syncs at once so a run
 * killed afterwards still leaves it behind. take reads what an earlier run left and removes it, so
 * each record is reported at one start only. lostText and lostNote turn such entries into the box
 * text and a labbook line.
 */
#include "heldrecord.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace heldrecord {

namespace {
const char* const Group = "HeldRecordings";
const char* const PathKey = "path";
const char* const BytesKey = "bytes";
} // namespace

QString write(const std::vector<Held_t>& held) {
    QSettings settings;
    // Removing the group first clears every old entry, so an empty list leaves no group at all and
    // a shorter list leaves no indices from a longer one.
    settings.remove(QString::fromLatin1(Group));
    if (!held.empty()) {
        settings.beginWriteArray(QString::fromLatin1(Group), int(held.size()));
        for (std::size_t i = 0; i < held.size(); ++i) {
            settings.setArrayIndex(int(i));
            settings.setValue(QString::fromLatin1(PathKey), held[i].path);
            settings.setValue(QString::fromLatin1(BytesKey), held[i].bytes);
        }
        settings.endArray();
    }
    // Now: the run may not get to write it later.
    settings.sync();
    // Empty means written; status is read after sync, so a store that could not flush counts as a
    // failure.
    return settings.status() == QSettings::NoError ? QString() : QStringLiteral("the settings store could not save it");
}

std::vector<Held_t> take() {
    QSettings settings;
    std::vector<Held_t> left;
    const int n = settings.beginReadArray(QString::fromLatin1(Group));
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        left.push_back({settings.value(QString::fromLatin1(PathKey)).toString(),
                        settings.value(QString::fromLatin1(BytesKey)).toLongLong()});
    }
    settings.endArray();
    // The group is removed and synced only when something was read, so a start with no record
    // writes nothing.
    if (n > 0) {
        settings.remove(QString::fromLatin1(Group));
        settings.sync();
    }
    return left;
}

QString lostText(const std::vector<Held_t>& lost) {
    QStringList named;
    for (const Held_t& h : lost) {
        named << QStringLiteral("%1 (%2 bytes)").arg(QDir::toNativeSeparators(h.path)).arg(h.bytes);
    }
    return QStringLiteral("The program last ended without its ending (it was killed, it crashed, or its display "
                          "went away) while it held recordings whose folders were removed while they were "
                          "recorded and that no folder could take:\n\n%1\n\nTheir samples are lost; no file has "
                          "them.")
        .arg(named.join(QLatin1Char('\n')));
}

QString lostNote(const Held_t& lost) {
    return QStringLiteral("%1 (%2 bytes), held since its folder was removed, was lost: the program ended without "
                          "its ending")
        .arg(QDir::toNativeSeparators(lost.path))
        .arg(lost.bytes);
}

} // namespace heldrecord
