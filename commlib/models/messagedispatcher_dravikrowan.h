#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKROWAN_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKROWAN_H

#include <string>

#include "messagedispatcher_rowanfamily.h"

// The single-channel Rowan board: voltage clamp, zero-current and current clamp,
// both hold tuners, seven compensations. Its operations and the chip's tables are
// the family's; the class holds the board's wiring.
class MessageDispatcher_DravikRowan : public MessageDispatcher_RowanFamily {
public:
    explicit MessageDispatcher_DravikRowan(std::string deviceId);
    ~MessageDispatcher_DravikRowan() override;

private:
    void fillChannels();
    void fillSwitches();
    void fillRegisters();
};

#endif
