#ifndef PROTOCOLFILEKEYS_H
#define PROTOCOLFILEKEYS_H

#include <QString>

// The names of a protocol's own entries in a protocol file, and the depth of its keys.
namespace ProtocolFileKeys {
constexpr int KeyLevel = 2;
inline const QString ProtocolTag = QStringLiteral("protocol");
inline const QString NameTag = QStringLiteral("name");
inline const QString ControlsSection = QStringLiteral("controls");
inline const QString PhasesSection = QStringLiteral("phases");
inline const QString CursorsSection = QStringLiteral("cursors");
inline const QString AnalysisSection = QStringLiteral("analysis");
} // namespace ProtocolFileKeys

#endif
