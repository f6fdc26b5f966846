// Construction and loading of a protocol file document.
#include "krylmanager.h"

#include <QFile>
#include <QHash>
#include <QVector>

#include <cstring>
#include <vector>

#include "krylformat.h"

KrylManager::KrylManager() {
    clear();
}

KrylManager::KrylManager(QString fileName, QFlags<QIODevice::OpenModeFlag> mode) : fileName(fileName) {
    clear();
    if (!QFile::exists(fileName)) {
        return;
    }
    fileExisted = true;
    lines.clear();
    depths.clear();
    lineCount = 0;
    // Opened for reading only, whatever the mode: a manager that will rewrite the file must
    // not empty it before its write has succeeded.
    if (mode.testFlag(QIODevice::ReadOnly)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            loadFault = KrylLoadUnreadable;
        } else if (file.size() > kryl::maxFileBytes) {
            loadFault = KrylLoadTooLarge; // refused before reading a byte
        } else {
            // Checked again: the file may have grown since its size was taken. (Not read with a
            // limit: QIODevice::read(n) allocates n bytes up front, whatever the file holds.)
            const QByteArray bytes = file.readAll();
            if (bytes.size() > kryl::maxFileBytes) {
                loadFault = KrylLoadTooLarge;
            } else {
                load(bytes);
                loadFault = kryl::isProtocolText(bytes) ? checkStructure() : KrylLoadNotText;
            }
        }
        // An empty file has nothing to lose: it may be written over.
        keepFile = loadFault != KrylLoadAccepted && (file.size() > 0 || !file.isOpen());
    }
    reset();
}

KrylManager::~KrylManager() = default;

namespace {

// Protocol files repeat the same few lines over and over (tags, "0", "true"): equal lines met
// close together share one string, which keeps a large file's lines near the file's size.
class LineCache {
public:
    QString take(const char* data, int size) {
        if (size > LongestShared) {
            return QString::fromUtf8(data, size);
        }
        Slot& slot = table[qHashBits(data, static_cast<size_t>(size)) & (SlotCount - 1)];
        if (slot.bytes.size() != size || std::memcmp(slot.bytes.constData(), data, static_cast<size_t>(size)) != 0) {
            slot.bytes = QByteArray(data, size);
            slot.text = QString::fromUtf8(data, size);
        }
        return slot.text;
    }

private:
    static constexpr int SlotCount = 256;
    static constexpr int LongestShared = 64;
    struct Slot {
        QByteArray bytes;
        QString text;
    };
    std::vector<Slot> table = std::vector<Slot>(SlotCount);
};

// Calls `take(line, depth)` for every line of the text, tabs counted off.
template <typename Take>
void splitLines(const QByteArray& bytes, Take take) {
    const char* const data = bytes.constData();
    const int size = bytes.size();
    int pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    LineCache cache;
    while (pos < size) {
        const auto* feed = static_cast<const char*>(std::memchr(data + pos, '\n', static_cast<size_t>(size - pos)));
        int end = feed != nullptr ? static_cast<int>(feed - data) : size;
        const int next = feed != nullptr ? end + 1 : size;
        // Carriage returns that end a line never survive a write and a read: drop them all.
        while (end > pos && data[end - 1] == '\r') {
            --end;
        }
        int depth = 0;
        while (pos + depth < end && data[pos + depth] == '\t') {
            ++depth;
        }
        take(cache.take(data + pos + depth, end - pos - depth), depth);
        pos = next;
    }
}

} // namespace

void KrylManager::load(const QByteArray& bytes) {
    splitLines(bytes, [this](const QString& line, int depth) {
        lines << line;
        depths << depth;
        ++lineCount;
        takeVersion(line);
    });
}

void KrylManager::insertText(const QByteArray& text) {
    splitLines(text, [this](const QString& line, int depth) { insertLine(cursor++, line, depth); });
}

// One pass over the whole document: every section lies deeper than the one holding it, every
// closing tag closes the innermost open section, nothing stays open, the nesting stays sane,
// and a protocol list stands at the top.
KrylLoadFault_t KrylManager::checkStructure() {
    const QString protocolTag = QStringLiteral("protocol");
    QVector<QStringRef> openNames;
    QVector<int> openDepths;
    bool listFound = false;
    bool shallow = false;
    for (int i = 0; i < lineCount; ++i) {
        KrylTypeLine_t kind;
        const QStringRef name = lineTag(lines.at(i), kind);
        const int depth = depths.at(i);
        if (kind == KrylValue || kind == KrylProcessingInstruction) {
            continue;
        }
        if (kind == KrylOpeningTag) {
            if (openNames.size() >= kryl::maxNesting) {
                return KrylLoadTooDeep;
            }
            // The walks tell a section's end by its depth: one that is no deeper than the
            // section holding it would be taken for that section's end, and an edit would cut
            // the file there.
            shallow = shallow || (!openDepths.isEmpty() && depth <= openDepths.last());
            if (openNames.isEmpty()) {
                listFound = listFound || (depth == 0 && kryl::isRootList(name.toString()));
            } else if (openNames.size() == 1 && depth == 1 && openDepths.first() == 0 && name == protocolTag
                       && kryl::isRootList(openNames.first().toString())) {
                protocolsFound = true;
            }
            openNames << name;
            openDepths << depth;
        } else if (kind == KrylClosingTag) {
            if (openNames.isEmpty() || openNames.last() != name || openDepths.last() != depth) {
                return KrylLoadBrokenNesting;
            }
            openNames.removeLast();
            openDepths.removeLast();
        }
    }
    if (!openNames.isEmpty() || shallow) {
        return KrylLoadBrokenNesting;
    }
    return listFound ? KrylLoadAccepted : KrylLoadNoProtocolList;
}

void KrylManager::clear() {
    refusedValues = 0;
    loadFault = KrylLoadAccepted;
    keepFile = false;
    lines.clear();
    depths.clear();
    createBaseStruct(lines);
    lineCount = lines.size();
    reset();
}

void KrylManager::reset() {
    cursor = 0;
    openTagNames.clear();
    openTagDepths.clear();
}

bool KrylManager::fileExists() const {
    return fileExisted;
}

KrylStatus_t KrylManager::getLoadStatus() const {
    return loadFault == KrylLoadAccepted ? KrylOk : KrylFormatError;
}

KrylLoadFault_t KrylManager::getLoadFault() const {
    return loadFault;
}

bool KrylManager::fileHeldProtocols() const {
    return protocolsFound;
}

bool KrylManager::closesInnermost(const QStringRef& name, int depth) const {
    return !openTagNames.isEmpty() && innermostName() == name && openTagDepths.last() == depth;
}

QStringRef KrylManager::innermostName() const {
    const QString& line = openTagNames.last();
    return line.midRef(1, line.size() - 2);
}

void KrylManager::pushTag(const QString& openingLine, int depth) {
    openTagNames << openingLine;
    openTagDepths << depth;
}

void KrylManager::popTag() {
    openTagNames.removeLast();
    openTagDepths.removeLast();
}
