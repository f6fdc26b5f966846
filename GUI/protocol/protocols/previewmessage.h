#ifndef PREVIEWMESSAGE_H
#define PREVIEWMESSAGE_H

#include <QString>

#include "itemsprocstatus.h"

// What the preview's message label does after an update.
struct PreviewMessage {
    enum Action_t { Hide, Show, Keep };
    Action_t action = Keep;
    QString text;
};

// The limits a failing check names: the allowed window in the stimulus unit, the shortest
// item in the time unit.
struct PreviewLimits {
    double windowMin = 0.0;
    double windowMax = 0.0;
    QString stimulusUnit;
    double minDuration = 0.0;
    QString timeUnit;
};

// Status 0 hides the message; 1 to 4 and 6 to 8 show their text; any other (5: no items)
// keeps what the label shows.
PreviewMessage previewMessage(ItemsProcStatus_t status, const PreviewLimits& limits);

#endif
