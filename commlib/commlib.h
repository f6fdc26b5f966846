#ifndef DVKCOMMLIB_COMMLIB_H
#define DVKCOMMLIB_COMMLIB_H

#include <string>
#include <vector>

#include "commlibtypes.h"

class MessageDispatcher;

namespace dvkCommLib {

// Number of attached FTDI interfaces; true when the driver answered.
bool getDeviceCount(unsigned int& numDevs);
// Serial number (without its channel letter) of the interface at `index`, or empty.
std::string getDeviceSerial(unsigned int index);

// The device library's public face. Owns at most one connected dispatcher;
// every operation that needs a device answers 0x30003 while none is connected.
class CommLib {
public:
    CommLib();
    virtual ~CommLib();

    CommLib(const CommLib&) = delete;
    CommLib& operator=(const CommLib&) = delete;

    ErrorCodes_t detectDevices(std::vector<std::string>& deviceIds);

private:
    MessageDispatcher* messageDispatcher = nullptr;
};

} // namespace dvkCommLib

#endif
