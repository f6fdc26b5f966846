// Writing the document back to its file.
#include "krylmanager.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "krylformat.h"

namespace {

// A save file that cannot be opened may say so in its own words ("Existing file ... is not
// writable"): the system's reason is asked of the file, then of its folder.
QString systemOpenError(const QString& fileName, const QString& saveFileError) {
    const QByteArray file = QFile::encodeName(fileName);
    if (QFileInfo::exists(fileName) && ::access(file.constData(), W_OK) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    return saveFileError;
}

} // namespace

// Every written file starts with the 1.1 processing instruction: an older one on line 0 is
// replaced; a document without one on line 0 gets one in front, so no data line is lost.
void KrylManager::putProcessingInstruction() {
    // The version the lines declare now, as a reader of the written file will take it: edits
    // may have removed or copied processing instructions since the file was read.
    version.clear();
    for (const QString& line : qAsConst(lines)) {
        takeVersion(line);
    }
    KrylTypeLine_t kind = KrylValue;
    if (lineCount > 0) {
        tagType(lines.first(), kind);
    }
    if (kind != KrylProcessingInstruction) {
        insertLine(0, kryl::processingInstruction(), 0);
    } else if (version != kryl::writtenVersion()) {
        lines[0] = kryl::processingInstruction();
        depths[0] = 0;
    }
    version = kryl::writtenVersion();
}

QString KrylManager::systemWriteError() const {
    return writeError;
}

bool KrylManager::holdsRefusedValues() const {
    return refusedValues > 0;
}

bool KrylManager::writeToFile() {
    writeError.clear();
    if (refusedValues > 0) {
        qWarning("Protocol file %s not written: %d value(s) were refused", qPrintable(fileName), refusedValues);
        reset();
        return false;
    }
    if (keepFile) {
        qWarning("Protocol file %s not written: it was not read as a protocol file", qPrintable(fileName));
        reset();
        return false;
    }
    // A save file replaces the old file only once everything was written, so a failed write
    // (full disk, missing folder) leaves the old file intact.
    QSaveFile file(fileName);
    bool written = false;
    writeError.clear();
    // Unbuffered, so a short write shows in write() itself: QSaveFile::commit() does not
    // report a failed flush of its buffer.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        putProcessingInstruction();
        QString text;
        for (int i = 0; i < lineCount; ++i) {
            text += addTabs(lines.at(i), depths.at(i));
            text += QLatin1Char('\n');
        }
        const QByteArray bytes = text.toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            // Taken before cancelling, which puts its own words in its place.
            writeError = file.errorString();
            file.cancelWriting();
        }
        written = file.commit();
    } else {
        writeError = systemOpenError(fileName, file.errorString());
    }
    if (!written && writeError.isEmpty()) {
        writeError = file.errorString();
    }
    reset();
    return written;
}
