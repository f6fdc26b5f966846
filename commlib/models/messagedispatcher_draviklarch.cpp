/*
 * The Alder board, with both receive and transmit framing set to channel A.
 */
#include "messagedispatcher_draviklarch.h"

MessageDispatcher_DravikLarch::MessageDispatcher_DravikLarch(std::string deviceId)
    : MessageDispatcher_DravikAlder(std::move(deviceId)) {
    rxFraming.channel = 'A';
    txFraming.channel = 'A';
}
