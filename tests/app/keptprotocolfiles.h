#ifndef TESTS_KEPTPROTOCOLFILES_H
#define TESTS_KEPTPROTOCOLFILES_H

// Program protocol files the lists cannot read, and where their bytes are afterwards.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <QSettings>

#include "mainwindowfixture.h"
#include "programfiles.h"
#include "recordsettings.h"

// A closing tag that closes nothing, before anything else: the reader stops at once.
inline QByteArray unreadableProtocolFile() {
    return "</protocol>\n<voltageprotocols>\n</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n";
}

// Binary noise of the given size, the same at every run.
inline QByteArray garbageBytes(int size) {
    QByteArray bytes(size, '\0');
    quint32 state = 52;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A voltage list holding sections nested `levels` deep, each line a tag without indent.
inline QByteArray nestedProtocolFile(int levels) {
    QByteArray bytes = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n";
    bytes += QByteArray("<a>\n").repeated(levels);
    bytes += QByteArray("</a>\n").repeated(levels);
    return bytes + "</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n";
}

inline bool writeProgramFile(const QString& baseName, const QByteArray& bytes) {
    QFile file(programfiles::path(baseName));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// True when a file of the base name, in its place or moved or copied aside (whatever the
// reason), holds exactly `bytes`.
inline bool keptWhole(const QString& baseName, const QByteArray& bytes) {
    QStringList places{programfiles::path(baseName)};
    for (const QString& name : QDir(programfiles::folder()).entryList({baseName + ".*-*.kryl"}, QDir::Files)) {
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

// A window test whose program files start as shipped, whatever earlier tests of the program
// left, and are taken away again afterwards; recordings go under `recordName`.
class FreshProtocolFilesTest : public WindowTestBase {
protected:
    explicit FreshProtocolFilesTest(const char* recordName) : recordName(recordName) {}
    void SetUp() override {
        WindowTestBase::SetUp();
        QDir(programfiles::folder()).removeRecursively();
        createWorkingFolders();
        seedLastRunProtocols();
        QSettings().setValue(QString::fromLatin1(recordsettings::NameKey), QString::fromLatin1(recordName));
    }
    void TearDown() override { QDir(programfiles::folder()).removeRecursively(); }

private:
    const char* recordName;
};

#endif
