#ifndef EDITORBENCH_H
#define EDITORBENCH_H

// Protocol bodies in files, as the lists write and read them around a protocol's own part.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include "krylmanager.h"
#include "protocolwidget.h"

// Writes the protocol into a one-protocol file in `folder` and answers the file's lines.
inline QStringList writeBody(ProtocolWidget& protocol, const QString& path, bool& written) {
    KrylManager kryl(path, QIODevice::WriteOnly);
    kryl.clear();
    KrylStatus_t status = KrylOk;
    const bool created = kryl.createProtocolNameSection(protocol.getName(), "voltageprotocols", status);
    const bool exported = created && protocol.exportKryl(&kryl, status);
    written = exported && kryl.writeToFile();
    if (!written) {
        qWarning("body not written: created %d exported %d status %d", created, exported, status);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n');
}

// A file holding one protocol whose body after "type" is `body` (lines without their two
// leading tabs for the keys).
inline void writeFile(const QString& path, const QString& type, const QStringList& body) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out << "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n\t<protocol>\n";
    out << "\t\t<name>\n\t\t\tP\n\t\t</name>\n\t\t<type>\n\t\t\t" << type << "\n\t\t</type>\n";
    for (const QString& line : body) {
        out << "\t\t" << line << "\n";
    }
    out << "\t</protocol>\n</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n";
}

// Reads the file's first protocol into `protocol` as a list does: up to "type", then the body.
inline bool readBody(ProtocolWidget& protocol, const QString& path, KrylStatus_t& status) {
    KrylManager kryl(path, QIODevice::ReadOnly);
    status = KrylOk;
    if (!kryl.getNext("voltageprotocols", 0, QString(), status) ||
        !kryl.getNext("protocol", 1, "voltageprotocols", status) || !kryl.getNext("type", 2, "protocol", status)) {
        return false;
    }
    kryl.getString("type", 2, status);
    return protocol.importKryl(&kryl, status);
}

// The key lines of a body, each a key with its value; sections empty.
inline QStringList keyLines(std::initializer_list<std::pair<const char*, const char*>> keys) {
    QStringList lines;
    for (const auto& key : keys) {
        const QString tag = QString::fromLatin1(key.first);
        if (key.second == nullptr) {
            lines << "<" + tag + ">" << "</" + tag + ">";
        } else {
            lines << "<" + tag + ">" << "\t" + QString::fromLatin1(key.second) << "</" + tag + ">";
        }
    }
    return lines;
}

#endif
