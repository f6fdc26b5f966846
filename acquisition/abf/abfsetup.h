#ifndef ABFSETUP_H
#define ABFSETUP_H

#include "measurement.h"

#include <QDateTime>
#include <QUuid>

// What a recorder hands to a new file: everything the header sections are built from.
struct AbfSetup {
    bool episodic = false;
    float samplingIntervalUs = 0.0f;
    unsigned int currentChannels = 0;
    unsigned int voltageChannels = 0;
    dvkCommLib::RangedMeasurement_t currentRange;
    dvkCommLib::RangedMeasurement_t voltageRange;
    QDateTime startTime = QDateTime::currentDateTime();
    QUuid guid = QUuid::createUuid();
};

#endif
