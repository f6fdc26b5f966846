#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_QUADRIXROWAN_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_QUADRIXROWAN_H

#include <string>

#include "messagedispatcher_rowanfamily.h"

struct MultiChannelBoard;

// The four-channel Rowan board: four patch-clamp channels behind one link, one
// switch image (three common words, one word per channel), one register block per
// channel and one data stream.
class MessageDispatcher_QuadrixRowan : public MessageDispatcher_RowanFamily {
public:
    explicit MessageDispatcher_QuadrixRowan(std::string deviceId);
    ~MessageDispatcher_QuadrixRowan() override;

protected:
    // The wire pairs each channel's voltage and current code.
    void decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) override;

private:
    friend struct MultiChannelBoard;
};

#endif
