#ifndef TESTS_XVFB_PROTOCOLFILELINES_H
#define TESTS_XVFB_PROTOCOLFILELINES_H

// A protocol file read as plain text, as a person reads it, not with the program's reader.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace protocolfilelines {

// The lines of a list's section: "<root>" at the start of a line to its closing tag.
inline QList<QByteArray> sectionLines(const QByteArray& file, const QString& root) {
    const QList<QByteArray> lines = file.split('\n');
    const QByteArray open = "<" + root.toUtf8() + ">";
    const QByteArray close = "</" + root.toUtf8() + ">";
    QList<QByteArray> section;
    bool inside = false;
    for (const QByteArray& line : lines) {
        if (line == close) {
            break;
        }
        if (inside) {
            section << line;
        }
        inside = inside || line == open;
    }
    return section;
}

// The names of a section's protocols: the line after each "\t\t<name>", without its tabs.
inline QStringList namesIn(const QByteArray& file, const QString& root) {
    const QList<QByteArray> section = sectionLines(file, root);
    QStringList names;
    for (int i = 0; i + 1 < section.size(); i++) {
        if (section.at(i) == "\t\t<name>") {
            names << QString::fromUtf8(section.at(i + 1).mid(3));
        }
    }
    return names;
}

} // namespace protocolfilelines

#endif
