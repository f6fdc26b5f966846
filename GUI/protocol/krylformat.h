#ifndef KRYLFORMAT_H
#define KRYLFORMAT_H

#include <QString>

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

} // namespace kryl

#endif
