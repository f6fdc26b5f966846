// Lists the devices through the device library, as a host application would.
#include <string>
#include <vector>

#include "commlib.h"

int main() {
    dvkCommLib::CommLib commLib;
    std::vector<std::string> devices;
    commLib.detectDevices(devices);
    return 0;
}
