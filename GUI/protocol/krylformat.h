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

} // namespace kryl

#endif
