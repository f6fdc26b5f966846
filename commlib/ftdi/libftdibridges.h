#ifndef DVKCOMMLIB_LIBFTDIBRIDGES_H
#define DVKCOMMLIB_LIBFTDIBRIDGES_H

#include <functional>
#include <string>

struct ftdi_context;
struct libusb_device;

namespace dvkCommLib {

// Highest interface count of any FTDI bridge (A to D).
constexpr int MaxBridgeInterfaces = 4;

// One FTDI bridge as listing finds it.
struct FtdiBridge {
    libusb_device* device = nullptr;
    std::string serial;        // "" when its strings cannot be read
    int interfaces = 1;
    bool accessDenied = false; // its strings could not be read for lack of permission
};

// Calls `visit` for every FTDI bridge that libftdi finds through `context`, in bus
// order, until `visit` returns false. Returns the libftdi result: the number of
// bridges found, or a negative error code.
int forEachFtdiBridge(ftdi_context* context, const std::function<bool(const FtdiBridge& bridge)>& visit);

// The bridge as lsusb shows it: "USB bridge 0403:6010 on bus 001 device 005".
std::string bridgePlace(libusb_device* device);

} // namespace dvkCommLib

#endif
