#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKMAPLE_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKMAPLE_H

#include <string>

#include "messagedispatcher_rowanfamily.h"

// The single-channel Maple board: the Rowan chip behind a three-word switch image,
// its compensation registers first in the register map, and no rate switches, so
// the base rate command serves it. Its operations are the chip family's; the class
// holds its tables.
class MessageDispatcher_DravikMaple : public MessageDispatcher_RowanFamily {
public:
    explicit MessageDispatcher_DravikMaple(std::string deviceId);
    ~MessageDispatcher_DravikMaple() override;

private:
    void fillChannels();
    void fillRanges();
    void fillSampling();
    void fillSwitches();
    void fillRegisters();
    void fillProtocolLimits();
    void fillCompensations();
    // Last: the name, the first entry of every table in force, and the resolutions.
    void selectInitialSettings();
};

#endif
