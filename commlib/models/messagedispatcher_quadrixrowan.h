#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_QUADRIXROWAN_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_QUADRIXROWAN_H

#include <string>

#include "messagedispatcher_multichannelrowan.h"

// The four-channel Rowan board: four patch-clamp channels behind one link, one
// switch image (three common words, one word per channel), one register block per
// channel and one data stream.
class MessageDispatcher_QuadrixRowan : public MessageDispatcher_MultiChannelRowan {
public:
    explicit MessageDispatcher_QuadrixRowan(std::string deviceId);
    ~MessageDispatcher_QuadrixRowan() override;
};

#endif
