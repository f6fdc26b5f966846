#ifndef TESTS_KEPTPROTOCOLFILES_H
#define TESTS_KEPTPROTOCOLFILES_H

// Program protocol files the lists cannot read, and where their bytes are afterwards.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "programfiles.h"

// A closing tag that closes nothing, before anything else: the reader stops at once.
inline QByteArray unreadableProtocolFile() {
    return "</protocol>\n<voltageprotocols>\n</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n";
}

inline bool writeProgramFile(const QString& baseName, const QByteArray& bytes) {
    QFile file(programfiles::path(baseName));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// True when a file of the base name, in its place or moved aside, holds exactly `bytes`.
inline bool keptWhole(const QString& baseName, const QByteArray& bytes) {
    QStringList places{programfiles::path(baseName)};
    for (const QString& name : QDir(programfiles::folder()).entryList({baseName + ".unreadable-*.kryl"}, QDir::Files)) {
        places << programfiles::folder() + name;
    }
    for (const QString& place : places) {
        QFile file(place);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes) {
            return true;
        }
    }
    return false;
}

#endif
