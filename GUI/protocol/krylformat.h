#ifndef KRYLFORMAT_H
#define KRYLFORMAT_H

#include <QByteArray>
#include <QString>

#include "kryltypes.h"

// Fixed texts of the protocol file dialect.
namespace kryl {

inline QString writtenVersion() { return QStringLiteral("1.1"); }
inline QString voltageList() { return QStringLiteral("voltageprotocols"); }
inline QString currentList() { return QStringLiteral("currentprotocols"); }
inline bool isRootList(const QString& name) { return name == voltageList() || name == currentList(); }

// "<?kryl version="1.1" encoding="UTF-8"?>", line 0 of every written document.
QString processingInstruction();

// The text as one line that reads back with the same depth: line breaks become blanks and
// leading tabs are dropped.
QString singleLine(const QString& text);
// A value line: singleLine, and a trailing blank when the text would read as a tag.
QString valueLine(const QString& text);

// Limits of what the reader takes as a protocol file. Real files nest five sections deep
// (list, protocol, body section, item, key) and hold a few hundred kilobytes.
constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
constexpr int maxNesting = 64;

// UTF-8 text as protocol files are: valid sequences, and no control characters other than
// tab, line feed and carriage return.
bool isProtocolText(const QByteArray& bytes);

// The advice shown when a file was refused, naming the reason.
QString loadFaultText(KrylLoadFault_t fault);
// "The file <path> is larger than ..." for a file refused for its size.
QString tooLargeText(const QString& path);

} // namespace kryl

#endif
