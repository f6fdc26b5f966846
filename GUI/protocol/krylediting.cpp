// Insertions, removals and protocol copies at the cursor.
#include "krylmanager.h"

#include <cmath>

#include "krylformat.h"

namespace {

const QString protocolTag = QStringLiteral("protocol");
const QString nameTag = QStringLiteral("name");

} // namespace

// Every insertion goes through here, so lines, depths and lineCount stay the same length. The
// cursor is not moved; callers advance it themselves.
void KrylManager::insertLine(int index, const QString& text, int depth) {
    lines.insert(index, text);
    depths.insert(index, depth);
    ++lineCount;
}

// Walks forward until it passes the opening tag `tag` at `level`, which leaves the cursor just
// inside that section with status KrylParentEnded. It also stops on a closing tag after which
// `tag` at `level` is the innermost open section, so the cursor is already inside it and the
// status is left as the walk set it. Returns false when the walk runs out of lines.
bool KrylManager::goToParentTag(QString tag, int level, KrylStatus_t& status) {
    KrylTypeLine_t kind;
    QStringRef name;
    int depth = 0;
    while (walkStep(kind, name, depth, status)) {
        if (kind == KrylOpeningTag && name == tag && depth == level) {
            status = KrylParentEnded;
            return true;
        }
        if (kind == KrylClosingTag && !openTagNames.isEmpty() && innermostName() == tag
            && openTagDepths.last() == level) {
            return true;
        }
    }
    return false;
}

bool KrylManager::createSection(QString tag, int level, QString parent, KrylStatus_t& status) {
    // No walk is needed when `parent` is already the innermost open section, one level up; the
    // widening to qint64 keeps depth + 1 from overflowing. For example, at the start of a document
    // createSection("protocol", 1, "voltageprotocols") walks past "<voltageprotocols>", inserts
    // "<protocol>" at depth 1 and pushes it.
    const bool insideParent = !openTagNames.isEmpty() && innermostName() == parent
                              && static_cast<qint64>(openTagDepths.last()) + 1 == level;
    if (!insideParent && !goToParentTag(parent, level - 1, status)) {
        return false;
    }
    insertLine(cursor, openingTag(tag), level);
    ++cursor;
    pushTag(lines.at(cursor - 1), level);
    // The cursor stays on the closing tag, so what follows lands inside the new section.
    insertLine(cursor, closingTag(tag), level);
    return true;
}

void KrylManager::addStringValue(QString tag, int level, QString value) {
    // The cursor ends past all three lines: addIntValue("count", 3, 5) gives "<count>" at depth 3,
    // "5" at depth 4 and "</count>" at depth 3.
    insertLine(cursor++, openingTag(tag), level);
    insertLine(cursor++, kryl::valueLine(value), level + 1);
    insertLine(cursor++, closingTag(tag), level);
}

void KrylManager::addBoolValue(QString tag, int level, bool value) {
    addStringValue(tag, level, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void KrylManager::addIntValue(QString tag, int level, int value) {
    addStringValue(tag, level, QString::number(value));
}

void KrylManager::addDoubleValue(QString tag, int level, double value) {
    // A refused value inserts nothing, so the cursor and the section stay as they were.
    if (!std::isfinite(value)) {
        qWarning("Protocol file: value %s of \"%s\" refused; the file will not be written",
                 qPrintable(QString::number(value)), qPrintable(tag));
        refusedValues++;
        return;
    }
    // Six significant digits are kept, so 0.1234567 is written as 0.123457.
    addStringValue(tag, level, QString::number(value, 'g', 6));
}

bool KrylManager::createProtocolNameSection(QString name, QString list, KrylStatus_t& status) {
    if (!kryl::isRootList(list)) {
        return false;
    }
    if (!createSection(protocolTag, 1, list, status)) {
        return false;
    }
    // The protocol stays open with the cursor on its closing tag, so the caller's further keys
    // land after the name.
    addStringValue(nameTag, 2, name);
    return true;
}

void KrylManager::addLineAndAdvance(QString text, int depth) {
    // Unlike valueLine, singleLine keeps tag-shaped text as a tag, so this can add structure
    // lines; the depth is given apart from the text.
    insertLine(cursor++, kryl::singleLine(text), depth);
}

void KrylManager::copyLineAndAdvance(KrylManager* destination) {
    if (destination == nullptr || destination == this || cursor >= lineCount) {
        return;
    }
    // Neither manager's stack of open sections changes: raw lines move with their depths.
    destination->insertLine(destination->cursor, lines.at(cursor), depths.at(cursor));
    ++destination->cursor;
    ++cursor;
}

// After a walk found the section's opening tag (the line before the cursor): removes the
// section up to its closing tag and leaves the cursor where it stood.
bool KrylManager::removeFoundSection(const QString& tag, int level, const QString& parent, KrylStatus_t& status) {
    const int first = cursor - 1;
    if (!reachSectionEnd(tag, level, parent, status)) {
        return false;
    }
    popTag();
    const int count = cursor - first + 1;
    lines.erase(lines.begin() + first, lines.begin() + first + count);
    depths.erase(depths.begin() + first, depths.begin() + first + count);
    lineCount -= count;
    cursor = first;
    status = KrylSectionRemoved;
    return true;
}

bool KrylManager::removeSection(QString tag, int level, QString parent, KrylStatus_t& status) {
    if (!getNext(tag, level, parent, status)) {
        return false;
    }
    return removeFoundSection(tag, level, parent, status);
}

bool KrylManager::removeSectionByName(QString tag, int level, QString name, QString parent, KrylStatus_t& status) {
    if (!getNextSectionByName(tag, level, name, parent, status)) {
        return false;
    }
    return removeFoundSection(tag, level, parent, status);
}

bool KrylManager::clearProtocolList(QString list, KrylStatus_t& status) {
    reset();
    // The whole depth-0 list goes and an empty pair of its tags takes its place, since the cursor
    // stands where the list began; a missing list changes no line.
    if (!removeSection(list, 0, QString(), status)) {
        return false;
    }
    insertLine(cursor, openingTag(list), 0);
    insertLine(cursor + 1, closingTag(list), 0);
    reset();
    return true;
}

bool KrylManager::copyProtocol(KrylManager* source, QString name, QString list, bool overwrite,
                               KrylStatus_t& status) {
    if (source == nullptr || source == this) {
        return false;
    }
    // The whole source protocol is found before the destination changes, so a missing or
    // broken source leaves the destination as it was.
    source->reset();
    if (!source->goToParentTag(list, 0, status)
        || !source->getNextSectionByName(protocolTag, 1, name, list, status)) {
        return false;
    }
    // getNextSectionByName leaves the source cursor just past the protocol's opening tag, and
    // reachSectionEnd stops on its closing tag, so first to end - 1 are the inner lines without
    // the protocol's own tags.
    const int first = source->cursor;
    if (!source->reachSectionEnd(protocolTag, 1, list, status)) {
        return false;
    }
    const int end = source->cursor;

    reset();
    if (!goToParentTag(list, 0, status)) {
        return false;
    }
    if (overwrite) {
        // Overwriting needs a protocol of that name, since without one the removal fails and
        // nothing is copied. Afterwards the cursor stands where the old protocol began.
        if (!removeSectionByName(protocolTag, 1, name, list, status)) {
            return false;
        }
    } else if (!reachSectionEnd(list, 0, QString(), status)) {
        return false;
    }
    if (!createSection(protocolTag, 1, list, status)) {
        return false;
    }
    for (int i = first; i < end; ++i) {
        // The lines keep their source depths, and the cursor ends on the new closing tag.
        insertLine(cursor++, source->lines.at(i), source->depths.at(i));
    }
    // The copy may lack a value its source refused: this document must not be written either.
    refusedValues += source->refusedValues;
    status = KrylCopyDone;
    return true;
}
