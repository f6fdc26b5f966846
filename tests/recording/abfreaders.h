#ifndef ABFREADERS_H
#define ABFREADERS_H

// Copies of recorded files for the independent ABF readers.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "abfreadback.h"

namespace rectest {

using abftest::readBack;

// A copy under another name; for neo, one whose creator reads "Clampex" (same length).
inline QString copyOf(const QString& path, const QString& suffix, bool clampex) {
    // Not in the recording folder, which holds the recorder's files only, nor beside it: a
    // fixed place in the shared temporary folder is another run's, or another user's.
    static QTemporaryDir copies;
    const QString copy = copies.filePath(QFileInfo(path).fileName() + suffix);
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) {
        ADD_FAILURE() << "cannot copy " << path.toStdString();
        return copy;
    }
    if (clampex) {
        abftest::giveClampexCreator(path, copy);
    }
    return copy;
}

} // namespace rectest

#endif
