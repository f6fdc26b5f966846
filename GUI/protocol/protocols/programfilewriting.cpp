#include "programfilewriting.h"

#include "folderrefusal.h"
#include "krylmanager.h"
#include "programfiles.h"
#include "unreadablefile.h"

namespace programfilewriting {

namespace {

// Program files that could not be read nor moved aside: never written over.
QStringList& keptFiles() {
    static QStringList kept;
    return kept;
}

bool emptySections(KrylManager& kryl, const QStringList& roots) {
    for (const QString& root : roots) {
        KrylStatus_t status = KrylOk;
        if (!ensureSection(kryl, root) || !kryl.clearProtocolList(root, status)) {
            return false;
        }
    }
    return true;
}

// Before a file is written: a folder removed while the program ran is made again.
bool folderAtHand(QString& why) {
    if (!programfiles::remakeRemovedFolder(why) || why.isEmpty()) {
        return true;
    }
    folderrefusal::refused(folderrefusal::Removed, why);
    return false;
}

QString leftAlone(const char* baseName) {
    return QStringLiteral("the file ") + programfiles::path(QString::fromLatin1(baseName)) +
           QStringLiteral(" could not be read nor moved aside, and Morvane does not write over it");
}

} // namespace

bool ensureSection(KrylManager& kryl, const QString& root) {
    KrylStatus_t status = KrylOk;
    kryl.reset();
    if (kryl.goToParentTag(root, 0, status)) {
        kryl.reset();
        return true;
    }
    if (status != KrylEndOfFile) {
        return false;
    }
    // The walk ended on the last line: the file lacks the section, which goes last.
    kryl.addLineAndAdvance(KrylManager::openingTag(root), 0);
    kryl.addLineAndAdvance(KrylManager::closingTag(root), 0);
    kryl.reset();
    return true;
}

bool openForRewrite(KrylManager& kryl, const char* baseName, const QString& error, const QStringList& roots,
                    bool& fresh, QString& why) {
    fresh = false;
    if (!folderAtHand(why)) {
        return false;
    }
    const QString name = QString::fromLatin1(baseName);
    if (keptFiles().contains(name)) {
        why = leftAlone(baseName);
        qWarning("Protocol file %s not written: %s", qPrintable(programfiles::path(name)), qPrintable(why));
        return false;
    }
    // Someone else's file in its place (a colleague's list copied in) is kept, not written over.
    const bool changed = programfiles::changedSinceKnown(programfiles::path(name));
    if (!changed && kryl.getLoadStatus() == KrylOk && emptySections(kryl, roots)) {
        return true;
    }
    const bool aside = changed ? unreadablefile::setAsideAndReport(baseName, unreadablefile::changedOutside(baseName),
                                                                   QString(), programfiles::Changed)
                               : unreadablefile::setAsideAndReport(baseName, error);
    if (!aside) {
        keptFiles() << name;
        why = leftAlone(baseName);
        return false;
    }
    kryl.clear();
    fresh = true;
    return emptySections(kryl, roots);
}

bool write(KrylManager& kryl, const QString& path, QString& why) {
    if (kryl.writeToFile()) {
        programfiles::remember(path);
        return true;
    }
    why = kryl.systemWriteError();
    if (why.isEmpty()) {
        // The document itself was refused (a value that is not a number): not the folder's doing.
        why = QStringLiteral("a protocol holds a value that cannot be written");
        qCritical("Protocol file %s could not be written: %s", qPrintable(path), qPrintable(why));
        return false;
    }
    folderrefusal::refused(folderrefusal::Refused, why);
    return false;
}

void leaveAlone(const QString& baseName) {
    if (!keptFiles().contains(baseName)) {
        keptFiles() << baseName;
    }
}

void forgetKeptFiles() {
    keptFiles().clear();
}

} // namespace programfilewriting
