/*
 * Holds each list's section text for the run and writes every section into the "last" file. keep
 * stores a list's text as unwritten and tries writeLast. writeLast rewrites "last" with the
 * unwritten sections, or with all of them when the file was fresh, and counts them as on disk only
 * after the file write succeeds. A folder removal counted by programfiles marks every section
 * unwritten again. The lists and the window register as holders, and when the last holder goes,
 * forget clears the sections and the refusal spell. At the window's close, whatever still could
 * not be written is compared with what the folder holds and named in one box.
 */
#include "heldlists.h"

#include <QFileInfo>

#include <algorithm>
#include <QPair>
#include <QStringList>
#include <QVector>

#include "errormanager.h"
#include "folderrefusal.h"
#include "krylmanager.h"
#include "programfiles.h"
#include "programfilewriting.h"
#include "unreadablefile.h"

namespace heldlists {

namespace {

struct Section {
    QString root;
    QByteArray text;
    // What the folder holds of it, as far as the program knows: what it read or last wrote.
    QByteArray onDisk;
    // The folder held it: read from "last" there, or written there. A section of the program's
    // own protocols, read while the folder could not give any, loses nothing of the user's.
    bool inFolder = false;
    // The text still has to go into "last"; while this is set, read leaves the section alone.
    bool unwritten = false;
};

// In the order the lists are built, so that boxes name the voltage list first.
QVector<Section>& sections() {
    // A function-local static, made on first use.
    static QVector<Section> held;
    return held;
}

Section* find(const QString& root) {
    for (Section& section : sections()) {
        if (section.root == root) {
            return &section;
        }
    }
    return nullptr;
}

Section& at(const QString& root) {
    if (Section* section = find(root)) {
        return *section;
    }
    // Appending can move the vector's elements; pointers to sections stay valid only while nothing
    // is appended.
    sections().append(Section{root, {}, {}, false, false});
    return sections().last();
}

// The count of folder removals already handled, compared against programfiles' own count.
int seenRemovals = 0;
bool windowRun = false;
int livingLists = 0;
// Why the last write of "last" did not happen, for the box at the window's close.
QString lastWhy;

// Every section must be written again; what the folder held of them is gone.
void takeAll() {
    for (Section& section : sections()) {
        section.unwritten = true;
        // Only sections that came from the folder lose their on-disk copy; a section read from the
        // program's own protocols keeps it as the reference for changesNotKept.
        if (section.inFolder) {
            section.onDisk.clear();
        }
    }
}

// A removal met since the last look took every section with it.
void takeRemovals() {
    // Comparing counts makes any number of removals since the last look cost a single takeAll.
    if (programfiles::timesFolderRemoved() != seenRemovals) {
        seenRemovals = programfiles::timesFolderRemoved();
        takeAll();
    }
}

bool putSection(KrylManager& kryl, const Section& section) {
    KrylStatus_t status = KrylOk;
    // The section is emptied before the new text is inserted, so the list's protocols replace the
    // file's rather than add to them.
    if (!programfilewriting::ensureSection(kryl, section.root) || !kryl.clearProtocolList(section.root, status)) {
        return false;
    }
    kryl.reset();
    if (!kryl.getNext(section.root, 0, QString(), status)) {
        return false;
    }
    kryl.insertText(section.text);
    kryl.reset();
    return true;
}

// Writes "last" with every section not written; a file that was moved aside gets them all.
bool writeLast() {
    const QString path = programfiles::path(programfiles::LastFile);
    KrylManager kryl(path, QIODevice::ReadWrite);
    QStringList roots;
    for (const Section& section : sections()) {
        if (section.unwritten) {
            roots << section.root;
        }
    }
    bool fresh = false;
    QString why;
    // `fresh` reports a file made anew; then every section is written, not only the unwritten
    // ones.
    if (!programfilewriting::openForRewrite(kryl, programfiles::LastFile,
                                            unreadablefile::notReadWhole(programfiles::LastFile), roots, fresh, why)) {
        // Removals are checked after the open on both paths, so a removal counted during the open
        // marks every section unwritten.
        takeRemovals();
        lastWhy = why;
        return false;
    }
    takeRemovals();
    QVector<Section*> written;
    for (Section& section : sections()) {
        if (!section.unwritten && !fresh) {
            continue;
        }
        if (!putSection(kryl, section)) {
            qCritical("Protocol file %s: the section %s could not be put in", qPrintable(path), qPrintable(section.root));
            // Returns with every section still unwritten, so the next keep tries all of them
            // again.
            return false;
        }
        written << &section;
    }
    if (!programfilewriting::write(kryl, path, why)) {
        lastWhy = why;
        return false;
    }
    // Sections are marked written only after the file write succeeded; after a failed write they
    // stay unwritten for the next try.
    for (Section* section : written) {
        section->onDisk = section->text;
        section->inFolder = true;
        section->unwritten = false;
    }
    lastWhy.clear();
    return true;
}

QString folderName() {
    return programfiles::folder().chopped(1);
}

// After a write: a spell of refusals that left protocols unwritten is over, and said so.
void sayWrittenAgain(bool heldBefore) {
    const bool remade = programfiles::returnToSay();
    // end is always called, so the spell closes even when the box about the remade folder is the
    // one shown.
    const bool spell = folderrefusal::end();
    if (remade) {
        ErrorManager box(QStringLiteral("The protocols folder ") + folderName() +
                             QStringLiteral(" was removed while Morvane ran"),
                         QStringLiteral("It was made again, and the protocols were written into it again."));
    } else if (spell && heldBefore) {
        ErrorManager box(QStringLiteral("The protocols folder ") + folderName() + QStringLiteral(" can be written again"),
                         QStringLiteral("The protocols Morvane kept were written into it."));
    }
}

bool writeHeld(bool heldBefore) {
    if (!writeLast()) {
        return false;
    }
    sayWrittenAgain(heldBefore);
    return true;
}

// The protocol sections of a list's section text: name and whole text, in order.
QVector<QPair<QString, QByteArray>> protocolsIn(const QByteArray& text) {
    QVector<QPair<QString, QByteArray>> protocols;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i) != "\t<protocol>") {
            continue;
        }
        QPair<QString, QByteArray> protocol;
        for (; i < lines.size() && lines.at(i) != "\t</protocol>"; ++i) {
            if (lines.at(i) == "\t\t<name>" && i + 1 < lines.size()) {
                protocol.first = QString::fromUtf8(lines.at(i + 1)).mid(3);
            }
            protocol.second += lines.at(i) + '\n';
        }
        protocols << protocol;
    }
    return protocols;
}

QString quotedNames(const QStringList& names) {
    // With 12 names, ten are quoted and " and 2 more" is added.
    constexpr int Shown = 10;
    QStringList quoted;
    for (int i = 0; i < names.size() && i < Shown; ++i) {
        quoted << QLatin1Char('"') + names.at(i) + QLatin1Char('"');
    }
    QString text = quoted.join(QStringLiteral(", "));
    if (names.size() > Shown) {
        text += QStringLiteral(" and %1 more").arg(names.size() - Shown);
    }
    return text;
}

// The run is over: nothing held, nothing refused.
void forget() {
    sections().clear();
    lastWhy.clear();
    folderrefusal::forget();
    programfilewriting::forgetKeptFiles();
}

QString listTitle(const QString& root) {
    // Any root other than "currentprotocols" is titled as the voltage list.
    return root == QStringLiteral("currentprotocols") ? QStringLiteral("Current protocols")
                                                       : QStringLiteral("Voltage protocols");
}

} // namespace

void atConnection(bool readable, bool writable, bool madeNow) {
    programfilewriting::forgetKeptFiles();
    // This only happens when the run already holds sections. A missing "last" or a folder that
    // cannot be read makes them all unwritten. When the folder was made now, the removal is
    // counted and the count synced, so takeRemovals does not take the sections a second time.
    if (!sections().isEmpty() && (!readable || !QFileInfo::exists(programfiles::path(programfiles::LastFile)))) {
        takeAll();
        if (madeNow) {
            programfiles::noteRemoval();
            seenRemovals = programfiles::timesFolderRemoved();
        }
    }
    // A folder that takes files again, with nothing left to write into it: the spell is over.
    if (writable && !anyUnwritten()) {
        folderrefusal::end();
    }
}

bool fromRun(const QString& root, QByteArray& text) {
    const Section* section = find(root);
    // Sections already written are read from the folder instead.
    if (section == nullptr || !section->unwritten) {
        return false;
    }
    text = section->text;
    return true;
}

void read(const QString& root, const QByteArray& text, bool inFolder) {
    Section& section = at(root);
    // A held, unwritten section is not replaced by the folder's text, so the run's changes survive
    // a reread.
    if (!section.unwritten) {
        section.text = text;
        section.onDisk = text;
        section.inFolder = inFolder;
    }
}

bool keep(const QString& root, const QByteArray& text) {
    // Taken before this section is marked, so sayWrittenAgain knows whether protocols were waiting
    // before this change.
    const bool heldBefore = anyUnwritten();
    Section& section = at(root);
    section.text = text;
    section.unwritten = true;
    return writeHeld(heldBefore);
}

bool unwritten(const QString& root) {
    const Section* section = find(root);
    return section != nullptr && section->unwritten;
}

bool anyUnwritten() {
    for (const Section& section : sections()) {
        if (section.unwritten) {
            return true;
        }
    }
    return false;
}

void windowClosing() {
    folderrefusal::setClosing(true);
}

void windowOpened() {
    windowRun = true;
}

void listBuilt() {
    ++livingLists;
}

void listGone() {
    // With a window, the run ends in windowClosed rather than with the last list.
    if (--livingLists == 0 && !windowRun) {
        forget();
    }
}

void windowClosed() {
    if (anyUnwritten()) {
        // One last try, with true passed because sections were waiting.
        writeHeld(true);
    }
    QStringList lost;
    for (const Section& section : sections()) {
        // Only unwritten sections are compared, and one whose protocols match what the folder
        // holds adds nothing.
        const QString changes = section.unwritten ? changesNotKept(section.onDisk, section.text) : QString();
        if (!changes.isEmpty()) {
            lost << listTitle(section.root) + QStringLiteral(": ") + changes;
        }
    }
    if (!lost.isEmpty()) {
        // The reason of the last failed write of "last" comes first; otherwise the spell's reason
        // is used.
        const QString why = lastWhy.isEmpty() ? folderrefusal::reason() : lastWhy;
        qWarning("Protocol changes not kept, the protocols folder %s cannot be written (%s): %s",
                 qPrintable(folderName()), qPrintable(why), qPrintable(lost.join(QStringLiteral("; "))));
        ErrorManager box(QStringLiteral("Changes to the protocols are not kept: the protocols folder ") + folderName() +
                             QStringLiteral(" cannot be written"),
                         why + QStringLiteral(".\nNot kept:\n") + lost.join(QLatin1Char('\n')));
    }
    windowRun = false;
    forget();
}

QString changesNotKept(const QByteArray& kept, const QByteArray& now) {
    const auto before = protocolsIn(kept);
    const auto after = protocolsIn(now);
    // When nothing was kept, every protocol is named as missing from the folder rather than as
    // added.
    if (before.isEmpty() && !after.isEmpty()) {
        QStringList names;
        for (const auto& protocol : after) {
            names << protocol.first;
        }
        return QStringLiteral("none of them is in the folder: ") + quotedNames(names);
    }
    QStringList changed;
    QStringList added;
    QStringList removed;
    QStringList commonBefore;
    QStringList commonAfter;
    for (const auto& protocol : after) {
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&protocol](const auto& old) { return old.first == protocol.first; });
        if (was == before.end()) {
            added << protocol.first;
        } else {
            commonAfter << protocol.first;
            if (was->second != protocol.second) {
                changed << protocol.first;
            }
        }
    }
    for (const auto& protocol : before) {
        const bool stays = std::any_of(after.begin(), after.end(),
                                       [&protocol](const auto& now) { return now.first == protocol.first; });
        if (stays) {
            commonBefore << protocol.first;
        } else {
            removed << protocol.first;
        }
    }
    QStringList parts;
    if (!changed.isEmpty()) {
        parts << quotedNames(changed) + QStringLiteral(" changed");
    }
    if (!added.isEmpty()) {
        parts << quotedNames(added) + QStringLiteral(" added");
    }
    if (!removed.isEmpty()) {
        parts << quotedNames(removed) + QStringLiteral(" removed");
    }
    // The shared names are compared in their old and new order. Example: before A, B, C and after
    // C, A gives shared names A, C against C, A, so a change of row order is reported, and B as
    // removed.
    if (commonBefore != commonAfter) {
        parts << QStringLiteral("the order of the rows");
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace heldlists
