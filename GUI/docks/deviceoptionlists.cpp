#include "deviceoptionlists.h"

void DeviceOptionLists::readFrom(dvkCommLib::CommLib& library) {
    *this = DeviceOptionLists{};
    // A list the model does not offer stays empty, which the panels read as "no such option".
    (void)library.getVCCurrentRanges(vcCurrentRanges);
    (void)library.getCCCurrentRanges(ccCurrentRanges);
    (void)library.getVCVoltageRanges(vcVoltageRanges);
    (void)library.getCCVoltageRanges(ccVoltageRanges);
    (void)library.getSamplingRates(samplingRates);
    (void)library.getRealSamplingRates(realSamplingRates);
    (void)library.getFilterRatios(filterRatios);
    (void)library.getUpsamplingRatios(upsamplingRatios);
}
