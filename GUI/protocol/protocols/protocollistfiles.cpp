// The list level of protocol files: the program files a list reads at construction and
// writes at a run and at destruction.
#include "protocollist.h"

#include <memory>

#include "errormanager.h"
#include "krylmanager.h"
#include "programfiles.h"
#include "protocolbody.h"
#include "protocolwidget.h"

namespace {

const QString ProtocolTag = QStringLiteral("protocol");
const QString NameTag = QStringLiteral("name");
const QString ShortcutTag = QStringLiteral("shortcutindex");
const QString TypeTag = QStringLiteral("type");
const QString LastRunName = QStringLiteral("LAST");

void failedToLoad(const QString& name, const char* advice) {
    ErrorManager box(QStringLiteral("Failed to load protocol ") + name, QString::fromLatin1(advice));
}

} // namespace

bool ProtocolList::importProtocols(const QString& path) {
    KrylManager kryl(path, QIODevice::ReadOnly);
    if (!kryl.fileExists()) {
        return false;
    }
    KrylStatus_t status = KrylOk;
    if (!kryl.getNext(rootSection, 0, QString(), status)) {
        return true;
    }
    while (kryl.getNext(ProtocolTag, 1, rootSection, status)) {
        importProtocol(&kryl, status);
    }
    return true;
}

void ProtocolList::importProtocol(KrylManager* kryl, KrylStatus_t& status) {
    QString name;
    if (kryl->getNext(NameTag, 2, ProtocolTag, status)) {
        name = kryl->getString(NameTag, 2, status);
    }
    if (status != KrylOk) {
        ErrorManager box(QStringLiteral("Failed to load protocol"), QStringLiteral("Protocol missing name keyword"));
        return;
    }
    if (readingMode == ReadNull || readingMode == ReadVhold0 || readingMode == ReadIhold0) {
        name.clear();
    }
    importProtocolAs(kryl, name, status);
}

void ProtocolList::importProtocolAs(KrylManager* kryl, const QString& name, KrylStatus_t& status) {
    // "shortcutindex" comes before "type"; a protocol without one has no shortcut.
    int shortcut = -1;
    QString key;
    if (kryl->getNextAny(key, 2, ProtocolTag, status) && key == ShortcutTag) {
        shortcut = kryl->getInt(ShortcutTag, 2, status);
        if (!kryl->getNextAny(key, 2, ProtocolTag, status)) {
            key.clear();
        }
    }
    QString type;
    if (key == TypeTag) {
        type = kryl->getString(TypeTag, 2, status);
    }
    if (key != TypeTag || status != KrylOk) {
        failedToLoad(name, "Protocol missing type keyword");
        return;
    }

    // The last run is always read as episodic: its items run alike either way.
    std::unique_ptr<ProtocolWidget> protocol(
        type == QStringLiteral("Gap Free") && readingMode != ReadLastRun ? newGapfreeProtocol(name)
                                                                           : newEpisodicProtocol(name));
    if (!readProtocolBody(protocol.get(), kryl, status)) {
        failedToLoad(name, "Protocol format corrupted");
        return;
    }

    auto replace = [&protocol](ProtocolWidget*& held) {
        delete held;
        held = protocol.release();
    };
    switch (readingMode) {
    case ReadNull:
        protocol->setNullProtocol(true);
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
        // Only a protocol read whole replaces the one of its name.
        removeProtocolByName(name);
        placeProtocol(protocol.release(), shortcut);
        break;
    }
}

void ProtocolList::placeProtocol(ProtocolWidget* protocol, int shortcut) {
    addItem(protocol);
    protocols.append(protocol);
    names.append(protocol->getName());
    if (shortcut >= 0 && shortcut < ShortcutSlots && shortcuts[shortcut] == nullptr) {
        shortcuts[shortcut] = protocol;
        protocol->setShortCutIdx(shortcut);
    } else {
        protocol->setShortCutIdx(-1);
    }
    connect(protocol, &ProtocolWidget::nameChanged, this, &ProtocolList::onProtocolNameChanged);
    followShortCutsDialog();
}

void ProtocolList::importSpecialProtocol(ReadingMode mode, const QString& baseName, ProtocolListStatus_t missing) {
    readingMode = mode;
    const bool found = importProtocols(programfiles::path(baseName));
    readingMode = ReadUser;
    if (!found) {
        ErrorManager box(missing);
    }
}

void ProtocolList::importLastProtocols() {
    if (importProtocols(programfiles::path(programfiles::LastFile))) {
        return;
    }
    ErrorManager box(ProtocolStatus::ProtocolListPreviousRunFileMissing);
    if (!importProtocols(programfiles::path(programfiles::DefaultFile))) {
        ErrorManager box(ProtocolStatus::ProtocolListDefaultFileFailed);
    }
}

void ProtocolList::importLastRunProtocol() {
    importSpecialProtocol(ReadLastRun, programfiles::LastRunFile, ProtocolStatus::ProtocolListLastRunFileFailed);
}

bool ProtocolList::ensureListSection(KrylManager& kryl) {
    KrylStatus_t status = KrylOk;
    kryl.reset();
    if (kryl.goToParentTag(rootSection, 0, status)) {
        kryl.reset();
        return true;
    }
    if (status != KrylEndOfFile) {
        return false;
    }
    // The walk ended on the last line: the file lacks this list's section, which goes last.
    kryl.addLineAndAdvance(KrylManager::openingTag(rootSection), 0);
    kryl.addLineAndAdvance(KrylManager::closingTag(rootSection), 0);
    kryl.reset();
    return true;
}

bool ProtocolList::emptyListSection(KrylManager& kryl) {
    KrylStatus_t status = KrylOk;
    return ensureListSection(kryl) && kryl.clearProtocolList(rootSection, status);
}

bool ProtocolList::writeProtocolSection(KrylManager& kryl, ProtocolWidget* protocol, const QString& name,
                                        int shortcut) {
    KrylStatus_t status = KrylOk;
    if (!kryl.createProtocolNameSection(name, rootSection, status)) {
        return false;
    }
    kryl.addIntValue(ShortcutTag, 2, shortcut);
    return writeProtocolBody(protocol, &kryl, status);
}

void ProtocolList::exportLastProtocols() {
    if (!shown) {
        return;
    }
    const QString path = programfiles::path(programfiles::LastFile);
    KrylManager kryl(path, QIODevice::ReadWrite);
    if (!emptyListSection(kryl)) {
        qCritical("Protocol file %s is damaged and was not written", qPrintable(path));
        return;
    }
    for (int i = 0; i < protocols.size(); ++i) {
        // A body that cannot be written would replace the stored one by nothing.
        if (!writeProtocolSection(kryl, protocols.at(i), names.at(i), getShortCutByProtocol(protocols.at(i)))) {
            qCritical("Protocol %s could not be written: protocol file %s was not written",
                      qPrintable(names.at(i)), qPrintable(path));
            return;
        }
    }
    if (!kryl.writeToFile()) {
        qCritical("Protocol file %s could not be written", qPrintable(path));
    }
}

void ProtocolList::exportLastRunProtocol(ProtocolWidget* protocol) {
    const QString path = programfiles::path(programfiles::LastRunFile);
    KrylManager kryl(path, QIODevice::ReadWrite);
    // Only this list's run is replaced: the other list keeps its own for "save last".
    // A damaged file is only a record of earlier runs: it starts again.
    if (!emptyListSection(kryl)) {
        kryl.clear();
    }
    KrylStatus_t status = KrylOk;
    if (!kryl.createProtocolNameSection(LastRunName, rootSection, status)) {
        qCritical("Protocol file %s was not written", qPrintable(path));
        return;
    }
    kryl.addIntValue(ShortcutTag, 2, 0);
    if (!writeProtocolBody(protocol, &kryl, status)) {
        qCritical("The last run could not be written: protocol file %s was not written", qPrintable(path));
        return;
    }
    if (!kryl.writeToFile()) {
        qCritical("Protocol file %s could not be written", qPrintable(path));
    }
}

void ProtocolList::copyTempProtocol(ProtocolWidget* protocol, QString name, int shortcut) {
    deleteTempProtocol();
    tempCopy = new KrylManager;
    tempName = name;
    if (!writeProtocolSection(*tempCopy, protocol, name, shortcut)) {
        qCritical("Protocol %s could not be copied", qPrintable(name));
        deleteTempProtocol();
    }
}

void ProtocolList::pasteTempProtocol() {
    if (tempCopy == nullptr) {
        return;
    }
    tempCopy->reset();
    KrylStatus_t status = KrylOk;
    // Read under the name it was copied with: a stored name may read back otherwise, and the
    // protocol it restores would then stay beside it.
    if (tempCopy->getNext(rootSection, 0, QString(), status) && tempCopy->getNext(ProtocolTag, 1, rootSection, status)
        && tempCopy->getNext(NameTag, 2, ProtocolTag, status)) {
        tempCopy->getString(NameTag, 2, status);
        importProtocolAs(tempCopy, tempName, status);
    }
    deleteTempProtocol();
}

void ProtocolList::deleteTempProtocol() {
    delete tempCopy;
    tempCopy = nullptr;
    tempName.clear();
}
