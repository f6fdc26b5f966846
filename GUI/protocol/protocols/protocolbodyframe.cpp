/*
 * Checks the frame of a protocol body in a file. It reads the protocol-wide keys up to the
 * "controls" tag, then asks the manager for the "phases", "cursors" and "analysis" tags in that
 * order. Every call reads on from where the manager's previous call stopped.
 */
#include "protocolbodyframe.h"

#include "krylmanager.h"
#include "protocolfilekeys.h"

using namespace ProtocolFileKeys;

bool readProtocolWideValues(KrylManager* manager, const QString& unitKey, ProtocolWideValues& values,
                            KrylStatus_t& status) {
    // The hold keys carry the unit prefix: with unitKey "v" they are "vhold" and "vholdref".
    const QString holdKey = unitKey + QStringLiteral("hold");
    const QString holdRefKey = unitKey + QStringLiteral("holdref");
    QString tag;
    // `tag` starts empty, so the loop runs at least once; it ends right after getNextAny yields
    // the controls tag itself.
    while (tag != ControlsSection) {
        if (!manager->getNextAny(tag, KeyLevel, ProtocolTag, status)) {
            return krylFormatFailed(status);
        }
        if (tag == holdKey) {
            values.hold = manager->getDouble(tag, KeyLevel, status);
        } else if (tag == holdRefKey) {
            values.holdRef = manager->getBool(tag, KeyLevel, status);
        } else if (tag == QLatin1String("sweeps")) {
            values.sweeps = manager->getInt(tag, KeyLevel, status);
        } else if (tag == QLatin1String("currentrange")) {
            values.currentRange = manager->getString(tag, KeyLevel, status);
        } else if (tag == QLatin1String("voltagerange")) {
            values.voltageRange = manager->getString(tag, KeyLevel, status);
        } else if (tag == QLatin1String("samplingrate")) {
            values.samplingRate = manager->getString(tag, KeyLevel, status);
        } else {
            // Unknown keys, and the controls tag that ends the loop, skip the status check.
            continue;
        }
        if (status != KrylOk) {
            return krylFormatFailed(status);
        }
    }
    return true;
}

bool checkProtocolBodyFrame(KrylManager* manager, const QString& unitKey, KrylStatus_t& status) {
    // The values are thrown away: here reading them only checks that they parse.
    ProtocolWideValues values;
    if (!readProtocolWideValues(manager, unitKey, values, status)) {
        return false;
    }
    for (const QString& section : {PhasesSection, CursorsSection, AnalysisSection}) {
        if (!manager->getNext(section, KeyLevel, ProtocolTag, status)) {
            return krylFormatFailed(status);
        }
    }
    return true;
}
