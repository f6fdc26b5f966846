#ifndef PROTOCOLBODYFRAME_H
#define PROTOCOLBODYFRAME_H

#include <QString>

#include "kryltypes.h"

class KrylManager;

// The protocol-wide values of a protocol body in a file, as read before its "controls".
struct ProtocolWideValues {
    double hold = 0.0;
    bool holdRef = false;
    int sweeps = 1;
    QString currentRange = QStringLiteral("None");
    QString voltageRange = QStringLiteral("None");
    QString samplingRate = QStringLiteral("None");
};

// From after "type" up to the opening tag of "controls": keys in any order, a later duplicate
// wins, an unknown key is passed. `unitKey` is "v" or "i". False with status 10 at a
// malformed value or without "controls".
bool readProtocolWideValues(KrylManager* manager, const QString& unitKey, ProtocolWideValues& values,
                            KrylStatus_t& status);

// What a list checks of a body it keeps as text until the protocol's editor is first needed:
// the protocol-wide values, then the "controls", "phases", "cursors" and "analysis" sections
// in order. The items inside the sections are read only by the editor.
bool checkProtocolBodyFrame(KrylManager* manager, const QString& unitKey, KrylStatus_t& status);

#endif
