#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_QUADRIXAUTOPLEX_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_QUADRIXAUTOPLEX_H

#include <string>

#include "messagedispatcher_rowanfamily.h"

struct MultiChannelBoard;

// The four-channel edition for the automated patch station: the four-channel Rowan
// board's tables with hold tuners, offset registers, the offset override (offset
// answers are written back to it), the secondary-device switch and protocol start.
class MessageDispatcher_QuadrixAutoplex : public MessageDispatcher_RowanFamily {
public:
    explicit MessageDispatcher_QuadrixAutoplex(std::string deviceId);
    ~MessageDispatcher_QuadrixAutoplex() override;

protected:
    // The wire pairs each channel's voltage and current code.
    void decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) override;

private:
    friend struct MultiChannelBoard;
};

#endif
