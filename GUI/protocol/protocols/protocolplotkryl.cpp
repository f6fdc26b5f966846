// The preview plot's cursors in a protocol file: one "cursor" section each.
#include "protocolplot.h"

#include "krylmanager.h"
#include "protocolcursor.h"
#include "protocolsection.h"
#include "protocolwidget.h"

namespace {

const QString CursorTag = QStringLiteral("cursor");
// Cursor sections sit at depth 3 and their keys one level deeper.
constexpr int CursorDepth = 3;
constexpr int KeyDepth = 4;

} // namespace

bool ProtocolPlot::exportKryl(KrylManager* kryl, QString parent, KrylStatus_t& status) {
    for (ProtocolCursor* cursor : cursors) {
        // Stops at the first section or cursor that fails to export, leaving the cursors after it
        // unwritten.
        if (!kryl->createSection(CursorTag, CursorDepth, parent, status) || !cursor->exportKryl(kryl, status)) {
            return false;
        }
    }
    return true;
}

bool ProtocolPlot::importKryl(KrylManager* kryl, QString parent, KrylStatus_t& status) {
    while (kryl->getNext(CursorTag, CursorDepth, parent, status)) {
        // Without a protocol there is no time line to bind to, so each cursor section is passed
        // over without reading it.
        if (protocol == nullptr) {
            continue;
        }
        if (!importCursor(kryl, status)) {
            return false;
        }
    }
    // Emitted even when no cursor section was found.
    emit addCursors();
    return true;
}

bool ProtocolPlot::importCursor(KrylManager* kryl, KrylStatus_t& status) {
    // The keys must come in this order, xvalue then itemidx. A missing or unreadable key becomes a
    // format error.
    if (!kryl->getNext(QStringLiteral("xvalue"), KeyDepth, CursorTag, status)) {
        status = KrylFormatError;
        return false;
    }
    const double x = kryl->getDouble(QStringLiteral("xvalue"), KeyDepth, status);
    if (status != KrylOk) {
        status = KrylFormatError;
        return false;
    }
    if (!kryl->getNext(QStringLiteral("itemidx"), KeyDepth, CursorTag, status)) {
        status = KrylFormatError;
        return false;
    }
    const int item = kryl->getInt(QStringLiteral("itemidx"), KeyDepth, status);
    if (status != KrylOk) {
        status = KrylFormatError;
        return false;
    }

    // The cursor is appended before its own import reads the rest of the section. If no section
    // can be found for it, the same cursor is removed again.
    ProtocolCursor* cursor = appendCursor(x);
    ProtocolSection* section = nullptr;
    double delay = 0.0;
    if (cursor->importKryl(kryl, status) && protocol != nullptr) {
        // The item index, together with the cursor's repetition and sweep, picks one occurrence on
        // the time line.
        section = protocol->getItemAtTime(x, item, cursor->getRepetitionIdx(), cursor->getSweepIdx(), delay);
    }
    if (section == nullptr) {
        // The cursor just appended is the last one, so removing the last index undoes the append.
        removeCursorAt(cursors.size() - 1);
        return false;
    }
    cursor->setSection(section, delay, protocol->getType());
    connectCursor(cursor);
    return true;
}
