// Forward walks over the lines and the typed value readers.
#include "krylmanager.h"

#include <cmath>

#include "krylformat.h"

namespace {

// True when `depth` is one level below `level`, without overflowing on extreme levels.
bool oneDeeper(int depth, int level) {
    // At level INT_MAX, level + 1 in int would overflow; in qint64 it is 2147483648, which no int
    // depth equals, so the answer is false.
    return static_cast<qint64>(depth) == static_cast<qint64>(level) + 1;
}

} // namespace

// Keeps the open-tag stack in step with the walk: an opening tag is pushed, and a closing tag must
// close the innermost open one before it is popped. A mismatch reports KrylFormatError and leaves
// the cursor on that line; the cursor moves on only when true is returned.
bool KrylManager::walkStep(KrylTypeLine_t& kind, QStringRef& name, int& depth, KrylStatus_t& status) {
    if (cursor >= lineCount) {
        status = KrylEndOfFile;
        return false;
    }
    name = lineTag(lines.at(cursor), kind);
    depth = depths.at(cursor);
    if (kind == KrylOpeningTag) {
        pushTag(lines.at(cursor), depth);
    } else if (kind == KrylClosingTag) {
        if (!closesInnermost(name, depth)) {
            status = KrylFormatError;
            return false;
        }
        popTag();
    }
    ++cursor;
    return true;
}

// With a null wanted, any opening tag at any depth matches. The cursor ends just past the match;
// any other false return keeps walkStep's status, end of file or a format error.
bool KrylManager::walkToOpening(const QString* wanted, QString& found, int level, const QString& parent,
                                KrylStatus_t& status) {
    KrylTypeLine_t kind;
    QStringRef name;
    int depth = 0;
    while (walkStep(kind, name, depth, status)) {
        if (kind == KrylOpeningTag && (wanted == nullptr || (name == *wanted && depth == level))) {
            found = name.toString();
            status = KrylTagFound;
            return true;
        }
        // The parent closing one level up ends the search: searching depth 2 under "protocol"
        // stops at a "protocol" closing tag of depth 1.
        if (kind == KrylClosingTag && name == parent && oneDeeper(level, depth)) {
            status = KrylParentEnded;
            return false;
        }
    }
    return false;
}

bool KrylManager::getNext(QString tag, int level, QString parent, KrylStatus_t& status) {
    QString found;
    return walkToOpening(&tag, found, level, parent, status);
}

bool KrylManager::getNextAny(QString& tag, int level, QString parent, KrylStatus_t& status) {
    return walkToOpening(nullptr, tag, level, parent, status);
}

// Sections are tried in file order, and every failure of the section search, whatever its status,
// is reported as KrylSectionNotFound.
bool KrylManager::getNextSectionByName(QString tag, int level, QString name, QString parent,
                                       KrylStatus_t& status) {
    const QString nameKey = QStringLiteral("name");
    for (;;) {
        if (!getNext(tag, level, parent, status)) {
            status = KrylSectionNotFound;
            return false;
        }
        // The name search and getString move both the cursor and the stack, so both are kept here
        // to return to just past the section's opening tag.
        const int inside = cursor;
        const QStringList namesInside = openTagNames;
        const QList<int> depthsInside = openTagDepths;
        // A section without the key stops at its own closing tag with KrylParentEnded, so the next
        // pass starts after that section; a name that differs or fails to read also sends the loop
        // on.
        if (!getNext(nameKey, level + 1, tag, status)) {
            if (status == KrylParentEnded) {
                continue; // a section without a name: try the next one
            }
            status = KrylSectionNotFound;
            return false;
        }
        const QString value = getString(nameKey, level + 1, status);
        if (status == KrylOk && value == name) {
            // Back to the section's first line, with the stack as it stood there.
            cursor = inside;
            openTagNames = namesInside;
            openTagDepths = depthsInside;
            status = KrylSectionFound;
            return true;
        }
    }
}

// Does not move the cursor; the caller steps. The section's own closing tag at `level` is reported
// as found and left on the stack, other closing tags are checked and popped, and opening tags are
// pushed.
bool KrylManager::closingTagFound(QString tag, int level, QString parent, KrylStatus_t& status) {
    if (cursor >= lineCount) {
        status = KrylEndOfFile;
        return false;
    }
    KrylTypeLine_t kind;
    const QStringRef name = lineTag(lines.at(cursor), kind);
    const int depth = depths.at(cursor);
    if (kind == KrylClosingTag) {
        if (!closesInnermost(name, depth)) {
            status = KrylFormatError;
            return false;
        }
        if (name == tag && depth == level) {
            status = KrylTagFound;
            return true;
        }
        popTag();
        status = (name == parent && oneDeeper(level, depth)) ? KrylParentEnded : KrylLineToCopy;
        return false;
    }
    if (kind == KrylOpeningTag) {
        pushTag(lines.at(cursor), depth);
    }
    status = KrylLineToCopy;
    return false;
}

bool KrylManager::reachSectionEnd(QString tag, int level, QString parent, KrylStatus_t& status) {
    for (;;) {
        if (closingTagFound(tag, level, parent, status)) {
            return true;
        }
        if (status != KrylLineToCopy) {
            return false;
        }
        ++cursor;
    }
}

// Expects the cursor on the value line, where getNext leaves it, followed by `tag`'s closing tag
// at `level`; on success both lines are passed. Status starts as KrylFormatError, so each early
// return reports it.
QString KrylManager::getString(QString tag, int level, KrylStatus_t& status) {
    status = KrylFormatError;
    if (cursor >= lineCount || !oneDeeper(depths.at(cursor), level)) {
        return QString();
    }
    KrylTypeLine_t kind;
    const QString value = tagType(lines.at(cursor), kind);
    if (kind != KrylValue) {
        return QString();
    }
    ++cursor;
    if (cursor >= lineCount) {
        return QString();
    }
    const QStringRef name = lineTag(lines.at(cursor), kind);
    const int depth = depths.at(cursor);
    if (kind != KrylClosingTag || !closesInnermost(name, depth) || name != tag || depth != level) {
        return QString();
    }
    popTag();
    ++cursor;
    status = KrylOk;
    return value;
}

// Only the exact texts "true" and "false" are accepted; anything else, including the empty text of
// a failed read, is a format error.
bool KrylManager::getBool(QString tag, int level, KrylStatus_t& status) {
    const QString text = getString(tag, level, status);
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text != QLatin1String("false")) {
        status = KrylFormatError;
    }
    return false;
}

// -1 is also a valid number, so only the status tells a failure.
int KrylManager::getInt(QString tag, int level, KrylStatus_t& status) {
    const QString text = getString(tag, level, status);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (status != KrylOk || !ok) {
        status = KrylFormatError;
        return -1;
    }
    return value;
}

double KrylManager::getDouble(QString tag, int level, KrylStatus_t& status) {
    const QString text = getString(tag, level, status);
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Qt also parses "nan" and "inf"; a protocol value is always a finite decimal number.
    if (status != KrylOk || !ok || !std::isfinite(value)) {
        status = KrylFormatError;
        return -1.0;
    }
    return value;
}

// An unknown list name returns an empty list before any rewind. A protocol whose name key fails to
// read is left out, and the walk goes on to the next protocol.
QStringList KrylManager::getProtocolsList(QString list) {
    QStringList names;
    if (!kryl::isRootList(list)) {
        return names;
    }
    reset();
    KrylStatus_t status = KrylOk;
    if (!getNext(list, 0, QString(), status)) {
        return names;
    }
    const QString protocol = QStringLiteral("protocol");
    const QString nameKey = QStringLiteral("name");
    while (getNext(protocol, 1, list, status)) {
        getNext(nameKey, 2, protocol, status);
        const QString name = getString(nameKey, 2, status);
        if (status == KrylOk) {
            names << name;
        }
    }
    return names;
}

KrylManager::Place KrylManager::place() const {
    return Place{cursor, openTagNames, openTagDepths};
}

void KrylManager::goBack(const Place& place) {
    cursor = place.cursor;
    openTagNames = place.openNames;
    openTagDepths = place.openDepths;
}

// Collects the lines from the cursor up to the section's closing tag, which stays under the
// cursor. Each line is re-indented by its depth, and the text is encoded as UTF-8.
bool KrylManager::takeSectionRest(QString tag, int level, QByteArray& text, KrylStatus_t& status) {
    const int first = cursor;
    // No parent: the section's own closing tag is the only way out.
    if (!reachSectionEnd(tag, level, QString(), status)) {
        return false;
    }
    QString lineText;
    for (int i = first; i < cursor; ++i) {
        lineText += addTabs(lines.at(i), depths.at(i));
        lineText += QLatin1Char('\n');
    }
    text = lineText.toUtf8();
    return true;
}
