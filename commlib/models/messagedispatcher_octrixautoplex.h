#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_OCTRIXAUTOPLEX_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_OCTRIXAUTOPLEX_H

#include <string>

#include "messagedispatcher_rowanfamily.h"

struct MultiChannelBoard;

// The eight-channel edition for the automated patch station: the four-channel
// edition with eight channels.
class MessageDispatcher_OctrixAutoplex : public MessageDispatcher_RowanFamily {
public:
    explicit MessageDispatcher_OctrixAutoplex(std::string deviceId);
    ~MessageDispatcher_OctrixAutoplex() override;

protected:
    // The wire pairs each channel's voltage and current code.
    void decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) override;

private:
    friend struct MultiChannelBoard;
};

#endif
