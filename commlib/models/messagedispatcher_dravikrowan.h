#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKROWAN_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKROWAN_H

#include <string>

#include "messagedispatcher_rowanfamily.h"

// The single-channel Rowan board: voltage clamp, zero-current and current clamp,
// both hold tuners, seven compensations. Its operations are the chip family's;
// the class holds its tables.
class MessageDispatcher_DravikRowan : public MessageDispatcher_RowanFamily {
public:
    explicit MessageDispatcher_DravikRowan(std::string deviceId);
    ~MessageDispatcher_DravikRowan() override;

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
