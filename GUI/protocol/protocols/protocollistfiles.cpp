// The list level of protocol files: the program files a list reads at construction and
// writes at a run, after each accepted change and at destruction.
#include "protocollist.h"

#include <QFileInfo>

#include <memory>

#include "errormanager.h"
#include "errortexts.h"
#include "heldlists.h"
#include "krylmanager.h"
#include "programfiles.h"
#include "programfilewriting.h"
#include "protocolbody.h"
#include "protocolwidget.h"
#include "unreadablefile.h"
#include "protocolfilekeys.h"
#include "protocolnames.h"

using namespace ProtocolFileKeys;

namespace {

// Keys of a protocol's second level; importProtocolAs expects them in this order, right after the
// name.
const QString ShortcutTag = QStringLiteral("shortcutindex");
const QString TypeTag = QStringLiteral("type");
// The name the last run is stored under in the run file.
const QString LastRunName = QStringLiteral("LAST");

// The protocol's name goes into the title and the advice into the text; the special lists read
// with an empty name, so their title ends on "protocol ".
void failedToLoad(const QString& name, const char* advice) {
    ErrorManager box(QStringLiteral("Failed to load protocol ") + name, QString::fromLatin1(advice));
}

} // namespace

// A file that does not exist is never opened for reading: the caller gets an untouched
// FileReading.
ProtocolList::FileReading ProtocolList::importProtocols(const QString& path) {
    KrylManager kryl(path, QIODevice::ReadOnly);
    if (!kryl.fileExists()) {
        return FileReading();
    }
    return importProtocols(kryl);
}

// Walks the root section at level 0 and then each protocol section at level 1 beneath it. Each
// protocol's success is folded into whole. The outcome is whole only if the reader accepted the
// file, every protocol was read and the walk reached the section's end.
ProtocolList::FileReading ProtocolList::importProtocols(KrylManager& kryl) {
    FileReading reading;
    reading.fault = kryl.getLoadFault();
    // What a file the reader refused still yields is taken, but the file was not read whole.
    bool whole = reading.fault == KrylLoadAccepted;
    KrylStatus_t status = KrylOk;
    if (!kryl.getNext(rootSection, 0, QString(), status)) {
        // A file without the list's section holds nothing for it; a walk that broke off before
        // the end did not see the rest.
        reading.outcome = whole && status == KrylEndOfFile ? FileReadWhole : FileNotReadWhole;
        return reading;
    }
    reading.sectionFound = true;
    // Only protocols read into the user list are renamed on a repeated name; the special lists
    // replace one held widget each.
    if (readingMode == ReadUser) {
        renaming = &reading;
    }
    while (kryl.getNext(ProtocolTag, 1, rootSection, status)) {
        // The import comes first in the expression, so a failed protocol does not stop the
        // protocols after it from being read.
        whole = importProtocol(&kryl, status) && whole;
    }
    // renaming points into the local reading, so it must be cleared before that goes out of scope.
    renaming = nullptr;
    // Any status other than the section's end means the walk stopped on something it could not
    // read.
    reading.outcome = whole && status == KrylParentEnded ? FileReadWhole : FileNotReadWhole;
    return reading;
}

// renamed holds pairs, each an old name followed by its new one. For example, 24 entries make 12
// pairs: 10 lines are listed, then "and 2 more.".
void ProtocolList::reportRenamed(const QString& path, const QStringList& renamed, const QString& keptAs) {
    if (renamed.isEmpty()) {
        return;
    }
    // A long list of renames would grow the box past the screen: the first ones stand for all.
    constexpr int Shown = 10;
    // An odd last entry has no partner and is left out.
    const int count = renamed.size() / 2;
    QString advice = QStringLiteral("Morvane keeps every one of them and renamed the later ones:");
    for (int i = 0; i < count && i < Shown; ++i) {
        advice += QStringLiteral("\n\"") + renamed.at(2 * i) + QStringLiteral("\" as \"") + renamed.at(2 * i + 1)
                  + QLatin1Char('"');
    }
    if (count > Shown) {
        advice += QStringLiteral("\nand %1 more.").arg(count - Shown);
    }
    if (!keptAs.isEmpty()) {
        advice += QStringLiteral("\nThe file as it was is kept as ") + keptAs + QLatin1Char('.');
    }
    qWarning("Protocol file %s: %d protocol(s) renamed for a name met before", qPrintable(path), count);
    ErrorManager box(QStringLiteral("Protocol file ") + path + QStringLiteral(" holds protocols of one name more than once"),
                     advice);
}

// Reads the name key at level 2 and then hands the rest of the section to importProtocolAs.
bool ProtocolList::importProtocol(KrylManager* kryl, KrylStatus_t& status) {
    QString name;
    if (kryl->getNext(NameTag, 2, ProtocolTag, status)) {
        name = kryl->getString(NameTag, 2, status);
    }
    if (status != KrylOk) {
        ErrorManager box(QStringLiteral("Failed to load protocol"), QStringLiteral("Protocol missing name keyword"));
        return false;
    }
    // The program's own protocols are held without a name, whatever the file stores.
    if (readingMode == ReadNull || readingMode == ReadVhold0 || readingMode == ReadIhold0) {
        name.clear();
    }
    return importProtocolAs(kryl, name, status);
}

// Reads the optional shortcut, then the type, then the body, and stores the widget according to
// readingMode. A row that is out of range appends the protocol.
bool ProtocolList::importProtocolAs(KrylManager* kryl, const QString& name, KrylStatus_t& status, int row) {
    // "shortcutindex" comes before "type"; a protocol without one has no shortcut.
    int shortcut = -1;
    QString key;
    if (kryl->getNextAny(key, 2, ProtocolTag, status) && key == ShortcutTag) {
        shortcut = kryl->getInt(ShortcutTag, 2, status);
        // Clearing the key makes a section that ends after its shortcut fail the type check below.
        if (!kryl->getNextAny(key, 2, ProtocolTag, status)) {
            key.clear();
        }
    }
    QString type;
    if (key == TypeTag) {
        type = kryl->getString(TypeTag, 2, status);
    }
    // A type key whose value could not be read fails as well, through the status.
    if (key != TypeTag || status != KrylOk) {
        failedToLoad(name, "Protocol missing type keyword");
        return false;
    }

    // A name met again in a file being read keeps both protocols: the later one is renamed.
    const QString placed =
        renaming == nullptr
            ? name
            : ::availableProtocolName(name, [this](const QString& taken) { return byName.contains(taken); },
                                      &renaming->renameNumbers[name]);
    // The last run is always read as episodic: its items run alike either way.
    std::unique_ptr<ProtocolWidget> protocol(
        type == QStringLiteral("Gap Free") && readingMode != ReadLastRun ? newGapfreeProtocol(placed)
                                                                           : newEpisodicProtocol(placed));
    // Returning here lets the unique_ptr delete the new widget. The list's protocol of the same
    // name is removed only below, so it stays.
    if (!readProtocolBody(protocol.get(), kryl, status)) {
        failedToLoad(name, "Protocol format corrupted");
        return false;
    }

    // Deletes the held widget and takes the new one into the member the reference names; protocol
    // is empty afterwards.
    auto replace = [&protocol](ProtocolWidget*& held) {
        delete held;
        held = protocol.release();
    };
    switch (readingMode) {
    case ReadNull:
        protocol->setNullProtocol(true);
        // The argument is evaluated before the call, so getType still reaches the widget before
        // replace takes it.
        replace(protocol->getType() == ProtocolTypeGapFree ? nullGapfree : nullEpisodic);
        break;
    case ReadVhold0:
        replace(vhold0);
        break;
    case ReadIhold0:
        replace(ihold0);
        break;
    case ReadLastRun:
        replace(lastRun);
        break;
    case ReadUser:
        // placed can differ from name only while renaming is set, which happens only in ReadUser.
        if (placed != name) {
            renaming->renamed << name << placed;
        } else {
            // Only a protocol read whole replaces the one of its name.
            removeProtocolByName(name);
        }
        // The list takes ownership.
        placeProtocol(protocol.release(), shortcut, row);
        break;
    }
    return true;
}

// Keeps the widget items, protocols and names in the same order. A negative or too-large row
// appends: with 5 protocols, row -1 becomes 5. A shortcut is granted only if it is in range and
// still free, so when a file gives digit 3 twice, the first protocol placed keeps it and the later
// one gets -1.
void ProtocolList::placeProtocol(ProtocolWidget* protocol, int shortcut, int row) {
    if (row < 0 || row > protocols.size()) {
        row = protocols.size();
    }
    insertItem(row, protocol);
    protocols.insert(row, protocol);
    names.insert(row, protocol->getName());
    indexName(protocol->getName(), protocol);
    if (shortcut >= 0 && shortcut < ShortcutSlots && shortcuts[shortcut] == nullptr) {
        shortcuts[shortcut] = protocol;
        protocol->setShortCutIdx(shortcut);
    } else {
        protocol->setShortCutIdx(-1);
    }
    connect(protocol, &ProtocolWidget::nameChanged, this, &ProtocolList::onProtocolNameChanged);
    // Keeps an open shortcuts dialog in step with the grown list.
    followShortCutsDialog();
}

// The mode must be set before the read and restored afterwards, so later reads place protocols in
// the user list again.
void ProtocolList::importSpecialProtocol(ReadingMode mode, const QString& baseName, ProtocolListStatus_t status) {
    readingMode = mode;
    const FileOutcome reading = importProtocols(programfiles::readingPath(baseName)).outcome;
    readingMode = ReadUser;
    if (reading == FileMissing) {
        ErrorManager box(status);
    } else if (reading == FileNotReadWhole) {
        unreadablefile::reportShipped(status, baseName);
    }
}

// Held text from the run is used first. Otherwise the folder file is read and the resulting
// section is passed to heldlists. inFolder is taken before the read, so it tells whether the file
// was there when reading began.
void ProtocolList::importLastProtocols() {
    sectionReadAsIs = false;
    QByteArray held;
    if (heldlists::fromRun(rootSection, held)) {
        importHeldProtocols(held);
        return;
    }
    const bool inFolder = programfiles::folderUsable() && QFileInfo::exists(programfiles::path(programfiles::LastFile));
    importLastFromFolder();
    QByteArray section;
    // A section that cannot be written out is not passed on.
    if (sectionText(section)) {
        heldlists::read(rootSection, section, inFolder);
    }
}

// The text is inserted only where the manager finds the root section. reset then rewinds it so
// importProtocols reads from the start. The FileReading is discarded.
void ProtocolList::importHeldProtocols(const QByteArray& section) {
    KrylManager kryl;
    KrylStatus_t status = KrylOk;
    if (kryl.getNext(rootSection, 0, QString(), status)) {
        kryl.insertText(section);
    }
    kryl.reset();
    importProtocols(kryl);
}

// A whole read keeps what was read. A missing or partial file is reported, a partial one set aside
// if possible, and the defaults are loaded only while the list is still empty. An unusable folder
// goes straight to the defaults.
void ProtocolList::importLastFromFolder() {
    const auto missing = ProtocolStatus::ProtocolListPreviousRunFileMissing;
    const QString lastPath = programfiles::path(programfiles::LastFile);
    // A folder that cannot be read was said in one box: the lists start on the defaults.
    if (programfiles::folderUsable()) {
        const FileReading reading = importProtocols(lastPath);
        programfiles::remember(lastPath);
        if (reading.outcome == FileReadWhole) {
            // sectionDiffersFromRead relies on this: a section read whole and unrenamed counts as
            // unchanged.
            sectionReadAsIs = reading.sectionFound && reading.renamed.isEmpty();
            if (!reading.renamed.isEmpty()) {
                // Written back renamed: the file as it was stays beside it.
                reportRenamed(lastPath, reading.renamed, programfiles::copyAside(lastPath, programfiles::RepeatedNames));
            }
            lastTimesSetAside = programfiles::timesSetAside(lastPath);
            return;
        }
        if (reading.outcome == FileMissing) {
            ErrorManager box(missing);
        } else {
            // What was read stays; the defaults come only into an empty list.
            const bool nothingRead = protocols.isEmpty();
            QString error = nothingRead ? protocolListCode2error(missing) : unreadablefile::notReadWhole(programfiles::LastFile);
            // A file refused for its size gets that message, whichever of the two was chosen.
            if (reading.fault == KrylLoadTooLarge) {
                error = unreadablefile::tooLarge(programfiles::LastFile);
            }
            if (!unreadablefile::setAsideAndReport(programfiles::LastFile, error,
                                                   nothingRead ? protocolListCode2info(missing)
                                                               : QStringLiteral("The protocols read from it stay in the list."))) {
                // A file that was not set aside is marked to be left alone.
                programfilewriting::leaveAlone(programfiles::LastFile);
            }
            reportRenamed(lastPath, reading.renamed, QString());
        }
        lastTimesSetAside = programfiles::timesSetAside(lastPath);
        if (!protocols.isEmpty()) {
            return;
        }
    }
    // The defaults are read from readingPath, not from the folder path used above.
    const QString defaultPath = programfiles::readingPath(programfiles::DefaultFile);
    const FileReading defaults = importProtocols(defaultPath);
    if (defaults.outcome == FileMissing) {
        ErrorManager box(ProtocolStatus::ProtocolListDefaultFileFailed);
    } else if (defaults.outcome == FileNotReadWhole) {
        unreadablefile::reportShipped(ProtocolStatus::ProtocolListDefaultFileFailed, programfiles::DefaultFile);
    }
    // Renames in the defaults are reported too, with no copy kept aside.
    reportRenamed(defaultPath, defaults.renamed, QString());
}

// The run is read in ReadLastRun mode, so it replaces lastRun and never enters the list. Text kept
// from a failed write is preferred over the file.
void ProtocolList::importLastRunProtocol() {
    const auto failed = ProtocolStatus::ProtocolListLastRunFileFailed;
    const QString path = programfiles::path(programfiles::LastRunFile);
    readingMode = ReadLastRun;
    if (!unwrittenRun.isEmpty()) {
        // The folder did not take the last run: the file holds an older one.
        importHeldProtocols(unwrittenRun);
        readingMode = ReadUser;
        return;
    }
    const FileOutcome reading = importProtocols(path).outcome;
    // Restored at once, before the reports below.
    readingMode = ReadUser;
    programfiles::remember(path);
    if (reading == FileMissing) {
        ErrorManager box(failed);
    } else if (reading == FileNotReadWhole
               && !unreadablefile::setAsideAndReport(programfiles::LastRunFile, protocolListCode2error(failed))) {
        programfilewriting::leaveAlone(programfiles::LastRunFile);
    }
}

// The shortcut is written ahead of the body because importProtocolAs expects shortcutindex as the
// first key after the name.
bool ProtocolList::writeProtocolSection(KrylManager& kryl, ProtocolWidget* protocol, const QString& name,
                                        int shortcut) {
    KrylStatus_t status = KrylOk;
    if (!kryl.createProtocolNameSection(name, rootSection, status)) {
        return false;
    }
    kryl.addIntValue(ShortcutTag, 2, shortcut);
    return writeProtocolBody(protocol, &kryl, status);
}

// True when the section was not read whole and unrenamed, when the file was set aside again since
// reading, or when the file changed since it was last known.
bool ProtocolList::sectionDiffersFromRead() const {
    const QString path = programfiles::path(programfiles::LastFile);
    return !sectionReadAsIs || programfiles::timesSetAside(path) != lastTimesSetAside
           || programfiles::changedSinceKnown(path);
}

// On the first protocol that fails, it returns false with text only partly built; callers then use
// none of it. An empty list gives true and empty text.
bool ProtocolList::sectionText(QByteArray& text) {
    text.clear();
    // One protocol at a time: a list of thousands never stands in memory as lines twice over.
    for (int i = 0; i < protocols.size(); ++i) {
        QByteArray part;
        // A body that cannot be written would replace the stored one by nothing.
        if (!protocolText(protocols.at(i), names.at(i), getShortCutByProtocol(protocols.at(i)), part)) {
            qCritical("Protocol %s could not be written: protocol file %s was not written", qPrintable(names.at(i)),
                      qPrintable(programfiles::path(programfiles::LastFile)));
            return false;
        }
        text += part;
    }
    return true;
}

// The protocol is written into a manager of its own, and a write that holds refused values counts
// as failed. The manager is then rewound and everything after the root section's header is taken
// as text.
bool ProtocolList::protocolText(ProtocolWidget* protocol, const QString& name, int shortcut, QByteArray& text) {
    KrylManager kryl;
    KrylStatus_t status = KrylOk;
    if (!writeProtocolSection(kryl, protocol, name, shortcut) || kryl.holdsRefusedValues()) {
        return false;
    }
    kryl.reset();
    return kryl.getNext(rootSection, 0, QString(), status) && kryl.takeSectionRest(rootSection, 0, text, status);
}

void ProtocolList::exportLastProtocols() {
    QByteArray text;
    // heldlists::keep is not called when any protocol fails to write.
    if (sectionText(text)) {
        heldlists::keep(rootSection, text);
    }
}

// Only this list's section is replaced in the run file. If the file cannot be opened or written,
// the section text is kept in unwrittenRun, which importLastRunProtocol reads before the file.
void ProtocolList::exportLastRunProtocol(ProtocolWidget* protocol) {
    const QString path = programfiles::path(programfiles::LastRunFile);
    KrylManager kryl(path, QIODevice::ReadWrite);
    bool fresh = false;
    QString why;
    // Only this list's run is replaced: the other list keeps its own for "save last".
    const bool open = programfilewriting::openForRewrite(
        kryl, programfiles::LastRunFile, protocolListCode2error(ProtocolStatus::ProtocolListLastRunFileFailed),
        {rootSection}, fresh, why);
    if (!open) {
        // Still written into a document of its own, for "save last".
        kryl.clear();
    }
    KrylStatus_t status = KrylOk;
    if (!kryl.createProtocolNameSection(LastRunName, rootSection, status)) {
        qCritical("Protocol file %s was not written", qPrintable(path));
        return;
    }
    // The shortcut value is not used on reading: ReadLastRun stores the widget in lastRun without
    // placing it.
    kryl.addIntValue(ShortcutTag, 2, 0);
    if (!writeProtocolBody(protocol, &kryl, status)) {
        qCritical("The last run could not be written: protocol file %s was not written", qPrintable(path));
        return;
    }
    // When open is false, write is never attempted.
    if (open && programfilewriting::write(kryl, path, why)) {
        unwrittenRun.clear();
        return;
    }
    kryl.reset();
    // If the section cannot be taken, unwrittenRun is cleared rather than left holding an older
    // run.
    if (!kryl.getNext(rootSection, 0, QString(), status) || !kryl.takeSectionRest(rootSection, 0, unwrittenRun, status)) {
        unwrittenRun.clear();
    }
}

// Any earlier copy is dropped first. If the write fails, the copy is deleted, so a paste does
// nothing.
void ProtocolList::copyTempProtocol(ProtocolWidget* protocol, QString name, int shortcut) {
    deleteTempProtocol();
    tempCopy = new KrylManager;
    tempName = name;
    if (!writeProtocolSection(*tempCopy, protocol, name, shortcut)) {
        qCritical("Protocol %s could not be copied", qPrintable(name));
        deleteTempProtocol();
    }
}

// Steps into the root, protocol and name keys in turn. The copy is deleted afterwards, so each
// copy pastes once.
void ProtocolList::pasteTempProtocol(int row) {
    if (tempCopy == nullptr) {
        return;
    }
    tempCopy->reset();
    KrylStatus_t status = KrylOk;
    // Read under the name it was copied with: a stored name may read back otherwise, and the
    // protocol it restores would then stay beside it.
    if (tempCopy->getNext(rootSection, 0, QString(), status) && tempCopy->getNext(ProtocolTag, 1, rootSection, status)
        && tempCopy->getNext(NameTag, 2, ProtocolTag, status)) {
        // Read only to move past the name key; its value is not used.
        tempCopy->getString(NameTag, 2, status);
        importProtocolAs(tempCopy, tempName, status, row);
    }
    deleteTempProtocol();
}

void ProtocolList::deleteTempProtocol() {
    delete tempCopy;
    tempCopy = nullptr;
    tempName.clear();
}
