/*
 * Holds the chip arithmetic for the compensation registers, kept apart from dispatcher state:
 * callers pass a Constants_t of spans and register ranges and a ChannelState_t snapshot.
 * valuesEncodable tests whether the enabled groups' values fit the controls and registers, and
 * maxCompensable derives the largest values the registers allow given the others. registerCodes
 * turns the values into one code per register, counting down from OffCode. writeRegisterPairs lays
 * the codes out as address and code pairs, and WrittenCodes_t keeps the last codes per channel and
 * register so that unchanged writes can be spotted.
 */
#include "rowanarithmetic.h"

#include <algorithm>
#include <cmath>

namespace dvkCommLib::rowan {

Span_t spanOf(const CompensationControl_t& control) {
    return Span_t{control.min, control.step, control.max};
}

bool within(double x, const Span_t& span) {
    // Accepts values up to half a step outside either end, bounds excluded: with min 0, step 1 and
    // max 10, 10.4 passes and 10.5 fails.
    const double half = span.step / 2.0;
    return x > span.min - half && x < span.max + half;
}

const Span_t& leakSpan(const Constants_t& constants, uint16_t vcCurrentRangeIdx) {
    // Makes the same choice as selectedLeakControl, using the threshold copied into the constants.
    return vcCurrentRangeIdx < constants.leakBFromRange ? constants.controls.leakA : constants.controls.leakB;
}

static double timeConstant(const ChannelState_t& ch) {
    // Membrane capacitance times access resistance, in the controls' units; both the time-constant
    // register and the prediction start from it.
    return ch.membrane * ch.accessResistance;
}

bool valuesEncodable(const Constants_t& constants, const ChannelState_t& ch) {
    const RegisterRanges_t& r = constants.registers;
    const ControlSpans_t& c = constants.controls;
    bool ok = true;
    // Voltage-clamp values are tested only while that group is on, and current-clamp values only
    // while theirs is; with both groups off, every value passes.
    if (ch.voltageClampOn) {
        const double tau = timeConstant(ch);
        const double correctedResistance = ch.accessResistance * ch.correction / r.correctionPercentDivisor;
        const double rMax = r.correction.max;
        // The corrected resistance gets a 0.1 % margin around 0 and the register maximum: with
        // rMax 100, values between -0.1 and 100.1, bounds excluded, pass.
        ok = within(ch.pipette, c.pipette) && within(ch.membrane, c.membrane) && within(tau, r.timeConstant) &&
             correctedResistance > -0.001 * rMax && correctedResistance < 1.001 * rMax &&
             within(tau * ch.prediction / r.predictionPercentDivisor / r.predictionDivisor, r.predictionTau) &&
             within(ch.leak, leakSpan(constants, ch.vcCurrentRangeIdx));
    }
    if (ch.currentClampOn) {
        // ok carries the voltage-clamp result, so one failing group fails the whole test.
        ok = ok && within(ch.ccPipette, c.ccPipette) && within(ch.bridge, c.bridge);
    }
    return ok;
}

MaxCompensable_t maxCompensable(const Constants_t& constants, const ChannelState_t& ch) {
    const RegisterRanges_t& r = constants.registers;
    const ControlSpans_t& c = constants.controls;
    // Access resistance and the two percentages are raised to at least one control step, so a
    // value of 0 is treated as one step in the divisions below.
    const double rs = std::max(ch.accessResistance, c.accessResistance.step);
    const double corr = std::max(ch.correction, c.correctionPercentage.step);
    const double pred = std::max(ch.prediction, c.predictionPercentage.step);
    const double tauMax = r.timeConstant.max;
    const double rMax = r.correction.max;
    const double k = r.predictionTau.max * r.predictionPercentDivisor * r.predictionDivisor;
    const double cm = ch.membrane;

    MaxCompensable_t max;
    // Each maximum is the smallest of its control's maximum and the limit each register sets given
    // the other values. With tauMax 5000 and an access resistance of 10, the time-constant
    // register alone caps the membrane at 500.
    max.membrane = std::min({c.membrane.max, tauMax / rs, k / (rs * pred)});
    max.accessResistance =
        std::min({c.accessResistance.max, tauMax / cm, rMax * r.correctionPercentDivisor / corr, k / (pred * cm)});
    max.correctionPercentage = std::min(c.correctionPercentage.max, rMax * r.correctionPercentDivisor / rs);
    max.predictionPercentage = std::min(c.predictionPercentage.max, k / (rs * cm));
    return max;
}

// 0xFF - round(x), clamped to the register's span (NaN gives 0).
static uint16_t encode(double x) {
    // Codes count down from OffCode as the value rises: x = 3.4 gives OffCode - 3, x = -2 clamps
    // to OffCode, and any x above OffCode clamps to 0.
    double code = static_cast<double>(OffCode) - std::round(x);
    code = std::fmin(std::fmax(code, 0.0), static_cast<double>(OffCode));
    return static_cast<uint16_t>(code);
}

static uint16_t encodeIf(bool on, double value, const Span_t& span) {
    // Measures the value in steps from the span's minimum: with min 0 and step 0.5, a value of 2
    // gives x = 4. A disabled register gets OffCode, the same code as a value at the minimum.
    return on ? encode((value - span.min) / span.step) : OffCode;
}

Codes_t registerCodes(const Constants_t& constants, const ChannelState_t& ch) {
    const RegisterRanges_t& r = constants.registers;
    const ControlSpans_t& c = constants.controls;
    const bool v = ch.voltageClampOn;
    const bool i = ch.currentClampOn;
    const double tau = timeConstant(ch);

    Codes_t codes;
    codes[RegPipette] = encodeIf(v && ch.pipetteOn, ch.pipette, c.pipette);

    // Membrane values above the fine span's maximum use the coarse span, and the flag added to the
    // code marks which span the code counts in.
    const bool coarse = ch.membrane > r.membraneFine.max;
    const Span_t& membrane = coarse ? r.membraneCoarse : r.membraneFine;
    codes[RegMembrane] = encodeIf(v && ch.membraneOn, ch.membrane, membrane);
    if (coarse) {
        codes[RegMembrane] = static_cast<uint16_t>(codes[RegMembrane] + CoarseMembraneFlag);
    }
    // The time-constant register follows the membrane enable rather than a switch of its own.
    codes[RegTimeConstant] = encodeIf(v && ch.membraneOn, tau, r.timeConstant);

    // The same product as in valuesEncodable, written in a different order.
    const double correctedResistance = ch.correction / r.correctionPercentDivisor * ch.accessResistance;
    codes[RegCorrection] = encodeIf(v && ch.correctionOn, correctedResistance, r.correction);

    const Span_t& p = r.predictionTau;
    const double predictionTau = tau * ch.prediction / r.predictionPercentDivisor;
    // Unlike encodeIf, the prediction is offset by the span minimum and then divided by
    // predictionDivisor as well as by the step.
    codes[RegPrediction] =
        v && ch.predictionOn ? encode((predictionTau - p.min) / r.predictionDivisor / p.step) : OffCode;

    // The voltage-clamp registers depend only on v and the two current-clamp ones only on i, so
    // switching a group off writes OffCode to its registers.
    codes[RegLeak] = encodeIf(v && ch.leakOn, ch.leak, leakSpan(constants, ch.vcCurrentRangeIdx));
    codes[RegCCPipette] = encodeIf(i && ch.ccPipetteOn, ch.ccPipette, c.ccPipette);
    codes[RegBridge] = encodeIf(i && ch.bridgeOn, ch.bridge, c.bridge);
    return codes;
}

void writeRegisterPairs(const Codes_t& codes, uint16_t base, std::vector<uint16_t>& payload) {
    // The payload is grown with zeros to hold every pair but never shrunk; any words past the
    // pairs keep their old values.
    if (payload.size() < 2u * RegistersNum) {
        payload.resize(2u * RegistersNum, 0);
    }
    for (uint16_t k = 0; k < RegistersNum; k++) {
        // Even slots hold the addresses base + k and odd slots the codes: base 28 gives 28, code
        // 0, 29, code 1, and so on.
        payload[2u * k] = static_cast<uint16_t>(base + k);
        payload[2u * k + 1] = codes[k];
    }
}

void WrittenCodes_t::reset(uint16_t channels) {
    // Each register's list gets one 0 per channel, dropping what was recorded before.
    for (std::vector<uint16_t>& list : lists) {
        list.assign(channels, 0);
    }
}

bool WrittenCodes_t::differ(uint16_t channel, const Codes_t& codes) const {
    for (uint16_t k = 0; k < RegistersNum; k++) {
        // A channel beyond the lists counts as differing, so before reset every fill reports a
        // change.
        if (channel >= lists[k].size() || lists[k][channel] != codes[k]) {
            return true;
        }
    }
    return false;
}

void WrittenCodes_t::record(uint16_t channel, const std::vector<uint16_t>& payload) {
    for (uint16_t k = 0; k < RegistersNum; k++) {
        // Channels beyond the lists, and payloads too short to hold a register's code, are
        // skipped, and the old entry stays.
        if (channel < lists[k].size() && 2u * k + 1 < payload.size()) {
            lists[k][channel] = payload[2u * k + 1];
        }
    }
}

uint16_t WrittenCodes_t::code(uint16_t channel, Register_t reg) const {
    // An unknown channel reads as 0, the same value reset writes.
    return channel < lists[reg].size() ? lists[reg][channel] : 0;
}

} // namespace dvkCommLib::rowan
