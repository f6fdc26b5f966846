/*
 * Walks the FTDI bridges libftdi finds and describes each one: its serial number, its interface
 * count and, when the serial cannot be read, whether permission was the reason.
 */
#include "libftdibridges.h"

#include <ftdi.h>
#include <libusb.h>

#include <cstdio>

namespace dvkCommLib {

static int interfaceCount(libusb_device* device) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_config_descriptor(device, 0, &config) != 0 || config == nullptr) {
        // An unreadable configuration counts as one interface, so the bridge still gets one listed
        // interface.
        return 1;
    }
    int count = config->bNumInterfaces;
    libusb_free_config_descriptor(config);
    if (count < 1) {
        return 1;
    }
    // A descriptor claiming six interfaces yields 4, keeping the letters within A to D.
    return count > MaxBridgeInterfaces ? MaxBridgeInterfaces : count;
}

// Whether this user may not open the device: libusb says why, where libftdi only says it failed.
static bool accessDenied(libusb_device* device) {
    libusb_device_handle* handle = nullptr;
    // The device is opened only to learn the error; a successful open is closed again at once.
    int result = libusb_open(device, &handle);
    if (result == 0) {
        libusb_close(handle);
    }
    return result == LIBUSB_ERROR_ACCESS;
}

std::string bridgePlace(libusb_device* device) {
    // Zero-initialised, so an unreadable descriptor prints 0000:0000 rather than garbage.
    libusb_device_descriptor descriptor{};
    libusb_get_device_descriptor(device, &descriptor);
    char place[64];
    std::snprintf(place, sizeof(place), "USB bridge %04x:%04x on bus %03u device %03u", descriptor.idVendor,
                  descriptor.idProduct, libusb_get_bus_number(device), libusb_get_device_address(device));
    return place;
}

int forEachFtdiBridge(ftdi_context* context, const std::function<bool(const FtdiBridge& bridge)>& visit) {
    ftdi_device_list* list = nullptr;
    // Vendor and product 0: every product id the FTDI vendor id is known to use.
    int found = ftdi_usb_find_all(context, &list, 0, 0);
    if (found < 0) {
        return found;
    }
    for (ftdi_device_list* entry = list; entry != nullptr; entry = entry->next) {
        FtdiBridge bridge;
        bridge.device = entry->dev;
        bridge.interfaces = interfaceCount(entry->dev);
        char serial[64] = {};
        if (ftdi_usb_get_strings(context, entry->dev, nullptr, 0, nullptr, 0, serial, sizeof(serial)) == 0) {
            serial[sizeof(serial) - 1] = '\0';
            bridge.serial = serial;
        } else {
            // Only bridges whose strings failed are probed for permission, and their serial stays
            // empty.
            bridge.accessDenied = accessDenied(entry->dev);
        }
        if (!visit(bridge)) {
            break;
        }
    }
    ftdi_list_free(&list);
    // The libftdi count is returned even when visit stopped the walk early.
    return found;
}

} // namespace dvkCommLib
