#include "protocolbodyframe.h"

#include "krylmanager.h"

namespace {

constexpr int KeyLevel = 2;
const QString ProtocolTag = QStringLiteral("protocol");
const QString ControlsSection = QStringLiteral("controls");

bool formatError(KrylStatus_t& status) {
    status = KrylFormatError;
    return false;
}

} // namespace

bool readProtocolWideValues(KrylManager* manager, const QString& unitKey, ProtocolWideValues& values,
                            KrylStatus_t& status) {
    const QString holdKey = unitKey + QStringLiteral("hold");
    const QString holdRefKey = unitKey + QStringLiteral("holdref");
    QString tag;
    while (tag != ControlsSection) {
        if (!manager->getNextAny(tag, KeyLevel, ProtocolTag, status)) {
            return formatError(status);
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
            continue;
        }
        if (status != KrylOk) {
            return formatError(status);
        }
    }
    return true;
}

bool checkProtocolBodyFrame(KrylManager* manager, const QString& unitKey, KrylStatus_t& status) {
    ProtocolWideValues values;
    if (!readProtocolWideValues(manager, unitKey, values, status)) {
        return false;
    }
    for (const char* section : {"phases", "cursors", "analysis"}) {
        if (!manager->getNext(QString::fromLatin1(section), KeyLevel, ProtocolTag, status)) {
            return formatError(status);
        }
    }
    return true;
}
