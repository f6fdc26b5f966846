#include "deviceoptionlists.h"

void DeviceOptionLists::readFrom(dvkCommLib::CommLib& library) {
    *this = DeviceOptionLists{};
    library.getVCCurrentRanges(vcCurrentRanges);
    library.getCCCurrentRanges(ccCurrentRanges);
    library.getVCVoltageRanges(vcVoltageRanges);
    library.getCCVoltageRanges(ccVoltageRanges);
    library.getSamplingRates(samplingRates);
    library.getRealSamplingRates(realSamplingRates);
    library.getFilterRatios(filterRatios);
    library.getUpsamplingRatios(upsamplingRatios);
}
