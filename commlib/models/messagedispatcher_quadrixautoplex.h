#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_QUADRIXAUTOPLEX_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_QUADRIXAUTOPLEX_H

#include <string>

#include "messagedispatcher_multichannelrowan.h"

// The four-channel edition for the automated patch station: the four-channel Rowan
// board's tables with hold tuners, offset registers, the offset override (offset
// answers are written back to it), the secondary-device switch and protocol start.
class MessageDispatcher_QuadrixAutoplex : public MessageDispatcher_MultiChannelRowan {
public:
    explicit MessageDispatcher_QuadrixAutoplex(std::string deviceId);
    ~MessageDispatcher_QuadrixAutoplex() override;
};

#endif
