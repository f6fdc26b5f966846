#ifndef DVKCOMMLIB_LIBFTDIBRIDGES_H
#define DVKCOMMLIB_LIBFTDIBRIDGES_H

#include <functional>
#include <string>

struct ftdi_context;
struct libusb_device;

namespace dvkCommLib {

// Highest interface count of any FTDI bridge (A to D).
constexpr int MaxBridgeInterfaces = 4;

// Calls `visit` for every FTDI bridge that libftdi finds through `context`, in bus
// order, with its serial number ("" when it cannot be read) and its interface
// count, until `visit` returns false. Returns the libftdi result: the number of
// bridges found, or a negative error code.
int forEachFtdiBridge(ftdi_context* context,
                      const std::function<bool(libusb_device* device, const std::string& serial, int interfaces)>& visit);

} // namespace dvkCommLib

#endif
