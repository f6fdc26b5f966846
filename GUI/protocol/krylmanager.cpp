// Construction and loading of a protocol file document.
#include "krylmanager.h"

#include <QFile>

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
        if (file.open(QIODevice::ReadOnly)) {
            load(file.readAll());
        }
    }
    reset();
}

KrylManager::~KrylManager() = default;

void KrylManager::load(const QByteArray& bytes) {
    // With the explicit size: the QByteArray overload would stop at the first NUL byte.
    const QString text = QString::fromUtf8(bytes.constData(), bytes.size());
    int pos = 0;
    if (text.startsWith(QChar(0xFEFF))) {
        pos = 1;
    }
    const int size = text.size();
    while (pos < size) {
        int end = text.indexOf(QLatin1Char('\n'), pos);
        const int next = end < 0 ? size : end + 1;
        if (end < 0) {
            end = size;
        }
        // Carriage returns that end a line never survive a write and a read: drop them all.
        while (end > pos && text.at(end - 1) == QLatin1Char('\r')) {
            --end;
        }
        int depth = 0;
        const QString line = countTabsNumber(text.mid(pos, end - pos), depth);
        lines << line;
        depths << depth;
        ++lineCount;
        takeVersion(line);
        pos = next;
    }
}

void KrylManager::clear() {
    refusedValues = 0;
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

bool KrylManager::closesInnermost(const QString& name, int depth) const {
    return !openTagNames.isEmpty() && openTagNames.last() == name && openTagDepths.last() == depth;
}

void KrylManager::pushTag(const QString& name, int depth) {
    openTagNames << name;
    openTagDepths << depth;
}

void KrylManager::popTag() {
    openTagNames.removeLast();
    openTagDepths.removeLast();
}
