#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKMAPLE_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKMAPLE_H

#include <string>

#include "messagedispatcher_rowanfamily.h"

// The single-channel Maple board: the Rowan chip behind a three-word switch image,
// its compensation registers first in the register map, gain stages of its own, and
// no rate switches, so the base rate command serves it. Its operations and the chip's
// tables are the family's; the class holds the board's wiring and scale.
class MessageDispatcher_DravikMaple : public MessageDispatcher_RowanFamily {
public:
    explicit MessageDispatcher_DravikMaple(std::string deviceId);
    ~MessageDispatcher_DravikMaple() override;

private:
    void fillChannels();
    void fillSwitches();
    void fillCompensationSwitches();
    void fillRegisters();
};

#endif
