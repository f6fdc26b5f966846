#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_MULTICHANNELROWAN_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_MULTICHANNELROWAN_H

#include <string>

#include "messagedispatcher_rowanfamily.h"
#include "multichannelboard.h"

// The multi-channel boards built on the Rowan chip: several patch-clamp channels behind
// one link, one switch image (three common words, one word per channel), one register
// block per channel and one data stream. The constructor fills every table of its
// edition (multichannelboard.h): the chip's, through the family, then the board's wiring.
class MessageDispatcher_MultiChannelRowan : public MessageDispatcher_RowanFamily {
public:
    MessageDispatcher_MultiChannelRowan(std::string deviceId, const MultiChannelEdition_t& edition);
    ~MessageDispatcher_MultiChannelRowan() override;

protected:
    // The wire pairs each channel's voltage and current code; they go through the engine's
    // per-code conversion and filter rows.
    void decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) override;
};

#endif
