/*
 * Computes the bandwidth edges from the sampling rate, the upsampling and filter ratios and the
 * digital filter, and normalises them to a readable prefix for display. It also derives the
 * cut-frequency limits for a sampling rate and the decimals a spin box needs to hold them.
 */
#include "bandwidth.h"

#include <cmath>

namespace {

constexpr int KiloPrefix = 6;
constexpr int MaxDecimals = 6;

bool holdsExactly(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // The tolerance is relative, so floating noise such as 47.5*10 landing a hair off 475 still
    // counts as exact; 2.5 fails at 0 decimals and passes at 1.
    return std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::fmax(1.0, std::fabs(scaled));
}

} // namespace

void updateBandwidthEdges(BandwidthEdges_t& edges, const dvkCommLib::Measurement& samplingRate,
                          double upsamplingRatio, double filterRatio, const DigitalFilterSetting_t& filter) {
    // For example, 200 kHz with upsampling 1 and filter ratio 2 gives a limit of 100 kHz. An
    // active low pass replaces that limit with the cut, while a high pass keeps it and raises the
    // low edge to the cut.
    const dvkCommLib::Measurement nyquist{samplingRate.value * upsamplingRatio / filterRatio, samplingRate.prefix,
                                          edges.high.unit};
    const dvkCommLib::Measurement cut{filter.cutKHz, KiloPrefix, edges.high.unit};
    if (filter.on && !filter.lowPass) {
        edges.low = cut;
    } else {
        edges.low.value = 0.0;
    }
    edges.high = filter.on && filter.lowPass ? cut : nyquist;

    normaliseEdge(edges.high);
    edges.low.convertValue(edges.high.prefix);
}

void normaliseEdge(dvkCommLib::Measurement& edge) {
    if (edge.value == 0.0 || std::isinf(edge.value)) {
        edge.prefix = dvkCommLib::UnitPfxNone;
        return;
    }
    // NaN fails both loop tests and keeps its prefix.
    while (std::fabs(edge.value) >= 1000.0 && edge.prefix < dvkCommLib::UnitPfxNum - 1) {
        edge.value /= 1000.0;
        edge.prefix++;
    }
    while (std::fabs(edge.value) < 1.0 && edge.prefix > 0) {
        edge.value *= 1000.0;
        edge.prefix--;
    }
}

QString bandwidthText(const BandwidthEdges_t& edges) {
    return QString::fromStdString(dvkCommLib::formatValue(edges.low, 8) + "-" +
                                  dvkCommLib::formatMeasurement(edges.high, 8));
}

dvkCommLib::RangedMeasurement_t cutFrequencyRange(const dvkCommLib::Measurement& samplingRate) {
    const double minimum = samplingRate.value / 40.0;
    dvkCommLib::RangedMeasurement_t range;
    range.min = minimum;
    range.max = 19.0 * minimum;
    // For example, a 100 kHz rate gives a minimum of 2.5, a maximum of 47.5 and a step of
    // 10^floor(0.398) = 1, all in kHz after the conversion below.
    range.step = std::pow(10.0, std::floor(std::log10(minimum)));
    range.prefix = samplingRate.prefix;
    range.unit = "Hz";
    range.convertValue(KiloPrefix);
    return range;
}

int cutFrequencyDecimals(const dvkCommLib::RangedMeasurement_t& range) {
    for (int decimals = 0; decimals < MaxDecimals; decimals++) {
        if (holdsExactly(range.min, decimals) && holdsExactly(range.max, decimals) &&
            holdsExactly(range.step, decimals)) {
            return decimals;
        }
    }
    return MaxDecimals;
}
