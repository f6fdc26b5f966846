#ifndef SHIPPEDCOPIES_H
#define SHIPPEDCOPIES_H

// A large protocol file as a user's would be: the shipped default protocols' sections repeated,
// each copy named after its original with its number added.
#include <QByteArray>
#include <QFile>
#include <QList>

// The voltage list holds `protocols` copies; the current list is empty.
inline QByteArray copiesOfShippedProtocols(int protocols) {
    QFile shipped(QStringLiteral(":/protocols/default.kryl"));
    shipped.open(QIODevice::ReadOnly);
    const QByteArray text = shipped.readAll();
    const int first = text.indexOf("\t<protocol>");
    const int end = text.indexOf("</voltageprotocols>");
    QList<QByteArray> sections;
    for (int at = first; at >= 0 && at < end;) {
        const int close = text.indexOf("\t</protocol>\n", at) + 13;
        sections << text.mid(at, close - at);
        at = text.indexOf("\t<protocol>", close);
    }
    QByteArray out = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n";
    for (int i = 0; i < protocols; ++i) {
        QByteArray section = sections.at(i % sections.size());
        const int nameAt = section.indexOf("\t\t\t", section.indexOf("<name>")) + 3;
        section.insert(section.indexOf('\n', nameAt), " " + QByteArray::number(i));
        out += section;
    }
    return out + "</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n";
}

#endif
