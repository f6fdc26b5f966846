#include "libftdibridges.h"

#include <ftdi.h>
#include <libusb.h>

namespace dvkCommLib {

static int interfaceCount(libusb_device* device) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_config_descriptor(device, 0, &config) != 0 || config == nullptr) {
        return 1;
    }
    int count = config->bNumInterfaces;
    libusb_free_config_descriptor(config);
    if (count < 1) {
        return 1;
    }
    return count > MaxBridgeInterfaces ? MaxBridgeInterfaces : count;
}

int forEachFtdiBridge(ftdi_context* context,
                      const std::function<bool(libusb_device* device, const std::string& serial, int interfaces)>& visit) {
    ftdi_device_list* list = nullptr;
    // Vendor and product 0: every product id the FTDI vendor id is known to use.
    int found = ftdi_usb_find_all(context, &list, 0, 0);
    if (found < 0) {
        return found;
    }
    for (ftdi_device_list* entry = list; entry != nullptr; entry = entry->next) {
        char serial[64] = {};
        if (ftdi_usb_get_strings(context, entry->dev, nullptr, 0, nullptr, 0, serial, sizeof(serial)) != 0) {
            serial[0] = '\0'; // no access to its strings: still a bridge, just without a name
        }
        serial[sizeof(serial) - 1] = '\0';
        if (!visit(entry->dev, std::string(serial), interfaceCount(entry->dev))) {
            break;
        }
    }
    ftdi_list_free(&list);
    return found;
}

} // namespace dvkCommLib
