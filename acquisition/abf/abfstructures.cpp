/*
 * Fills new ABF 2 header structures in buffers the caller provides. Each init function zeroes its
 * structure to the size named in abfstructures.h, then applies a private table of offset, type and
 * value entries through abfbytes::applyDefaults. A few also write what the tables do not hold: the
 * file signature, an entry's index, the font byte and face name, or a blank tag comment. Fields
 * absent from a table stay zero, and callers set the remaining fields afterwards at the offsets
 * the header names.
 */
#include "abfstructures.h"

#include "abfbytes.h"

#include <cstring>

namespace abf {

using abfbytes::FieldDefault_t;
using T = abfbytes::FieldType_t;

namespace {

// Each entry pairs a byte offset within the file information with a field type and value; none
// touches offsets 0 to 3, where initFileInfo puts the signature.
const FieldDefault_t fileInfoDefaults[] = {
    {4, T::U32, 0x02060000},  // uFileVersionNumber
    {8, T::U32, 512},         // uFileInfoSize
    {12, T::U32, 1},          // uActualEpisodes
    {28, T::I16, 1},          // nFileType
};

// lNumSamplesPerEpisode (22), lEpisodesPerRun (30) and fADCRange (110) are only starting values:
// protocol::NumSamplesPerEpisode, EpisodesPerRun and AdcRange in the header name the same offsets
// for later writes. The 0.45 here equals protocol::AdcRangeVolts.
const FieldDefault_t protocolDefaults[] = {
    {10, T::U32, 1},          // uFileCompressionRatio
    {22, T::I32, 512},        // lNumSamplesPerEpisode
    {26, T::I32, 16},         // lPreTriggerSamples
    {30, T::I32, 1},          // lEpisodesPerRun
    {34, T::I32, 1},          // lRunsPerTrial
    {78, T::I16, 1},          // nAutoTriggerStrategy
    {86, T::I32, 16384},      // lSamplesPerTrace
    {100, T::F32, 1.0},       // fStatisticsPeriod
    {104, T::I32, 5},         // lStatisticsMeasurements
    {110, T::F32, 0.45},      // fADCRange
    {114, T::F32, 1.0},       // fDACRange
    {118, T::I32, 32768},     // lADCResolution
    {122, T::I32, 32768},     // lDACResolution
    {126, T::I16, 2},         // nExperimentType
    {136, T::I16, 1},         // nAutoAnalyseEnable
    {150, T::I16, 1},         // nDigitalTrainActiveLogic
    {156, T::I16, 64},        // nLevelHysteresis
    {158, T::I32, 1},         // lTimeHysteresis
    {166, T::F32, 0.1},       // fAverageWeighting
    {172, T::I16, -1},        // nTrialTriggerSource
    {176, T::I16, 2},         // nExternalTagType
    {198, T::I16, 16},        // nDigitizerADCs
    {200, T::I16, 4},         // nDigitizerDACs
    {202, T::I16, 16},        // nDigitizerTotalDigitalOuts
    {204, T::I16, 8},         // nDigitizerSynchDigitalOuts
    {206, T::I16, 1},         // nDigitizerType
};

// Offsets are within one 128-byte ADC entry and are applied to each entry alike; offset 0, the
// channel number, is left for initAdc to put per entry.
const FieldDefault_t adcDefaults[] = {
    {6, T::F32, 1.0},         // fTelegraphAdditGain
    {10, T::F32, 100000.0},   // fTelegraphFilter
    {28, T::F32, 1.0},        // fADCProgrammableGain
    {32, T::F32, 1.0},        // fADCDisplayAmplification
    {48, T::F32, 1.0},        // fSignalGain
    {56, T::F32, 100000.0},   // fSignalLowpassFilter
    {66, T::F32, 100000.0},   // fPostProcessLowpassFilter
};

// Offsets are within one 256-byte DAC entry; like the ADC table, it leaves offset 0 for the index
// initDac puts.
const FieldDefault_t dacDefaults[] = {
    {8, T::F32, 20.0},        // fDACScaleFactor
    {16, T::F32, 1.0},        // fDACCalibrationFactor
    {46, T::F32, 1.0},        // fDACFileScale
    {82, T::F32, 10.0},       // fPostTrainPeriod
    {94, T::I16, 1},          // nPNPolarity
    {104, T::I16, 4},         // nPNNumPulses
    {106, T::F32, 100.0},     // fPNSettlingTime
    {122, T::F32, 100.0},     // fMembTestPreSettlingTimeMS
    {126, T::F32, 100.0},     // fMembTestPostSettlingTimeMS
};

// Offsets are within the 128-byte statistics region.
const FieldDefault_t statsRegionDefaults[] = {
    {4, T::I16, 1},           // nStatsActiveChannels
    {6, T::I16, 1},           // nStatsSearchRegionFlags
    {10, T::I16, 1},          // nStatsSmoothing
    {14, T::I16, -3},         // nStatsBaseline
    {24, T::I32, 3},          // lStatsMeasurements
    {36, T::I16, 10},         // nRiseBottomPercentile
    {38, T::I16, 90},         // nRiseTopPercentile
    {40, T::I16, 10},         // nDecayBottomPercentile
    {42, T::I16, 90},         // nDecayTopPercentile
    {44, T::I16, -2},         // nStatsSearchMode
    {46, T::I16, -1},         // nStatsSearchDAC
    {48, T::I16, -1},         // nStatsBaselineDAC
};

// Colours are 0x00BBGGRR.
const FieldDefault_t scopeDefaults[] = {
    {0, T::U32, 8},           // dwFlags
    {4, T::U32, 0x00FFFFFF},  // rgbColor[0..9]
    {8, T::U32, 0x00C0C0C0},
    {12, T::U32, 0x00000008},
    {16, T::U32, 0x000000FF},
    {24, T::U32, 0x000000FF},
    {28, T::U32, 0x00C0C0C0},
    {36, T::U32, 0x00F0F0F0},
    {40, T::U32, 0x00A0A0A0},
    {52, T::U16, 1},          // wScopeMode
    {64, T::I16, -11},        // LogFont.nHeight
    {66, T::I16, 400},        // LogFont.nWeight
    {648, T::I16, 70},        // nYAxisWidth
    {652, T::I16, 1},         // nEraseStrategy
    {662, T::U32, 0x00000080},  // rgbColorEx[1..9]
    {666, T::U32, 0x00008000},
    {670, T::U32, 0x00008080},
    {674, T::U32, 0x00800000},
    {678, T::U32, 0x00800080},
    {682, T::U32, 0x00808000},
    {686, T::U32, 0x00808080},
    {690, T::U32, 0x000000FF},
    {694, T::U32, 0x00808000},
};
// These LogFont fields are not in the scope table, whose entries are all numeric: a single byte
// and a text field are written directly in initScope.
constexpr std::size_t LogFontPitchAndFamily = 68;
constexpr std::size_t LogFontFaceName = 72;
constexpr std::size_t LogFontFaceNameSize = 32;

// Offset 60 is tag::Type, so every new tag starts out as a comment tag.
const FieldDefault_t tagDefaults[] = {
    {60, T::I16, 1},          // nTagType: comment tag
};

} // namespace

// b must hold FileInfoSize bytes; the signature is copied before the defaults, which never
// overwrite it.
void initFileInfo(uint8_t* b) {
    std::memset(b, 0, FileInfoSize);
    std::memcpy(b, "ABF2", 4);  // uFileSignature
    abfbytes::applyDefaults(b, fileInfoDefaults);
}

void initProtocol(uint8_t* b) {
    std::memset(b, 0, ProtocolSize);
    abfbytes::applyDefaults(b, protocolDefaults);
}

// b must hold AdcEntrySize bytes; index is narrowed to int16_t, which holds every index below
// AdcEntries (16).
void initAdc(uint8_t* b, int index) {
    std::memset(b, 0, AdcEntrySize);
    abfbytes::applyDefaults(b, adcDefaults);
    abfbytes::putI16(b, adc::Num, int16_t(index));
}

// b must hold DacEntrySize bytes; index is stored the same way as in initAdc.
void initDac(uint8_t* b, int index) {
    std::memset(b, 0, DacEntrySize);
    abfbytes::applyDefaults(b, dacDefaults);
    abfbytes::putI16(b, dac::Num, int16_t(index));
}

void initStatsRegion(uint8_t* b) {
    std::memset(b, 0, StatsRegionSize);
    abfbytes::applyDefaults(b, statsRegionDefaults);
}

void initScope(uint8_t* b) {
    std::memset(b, 0, ScopeSize);
    abfbytes::applyDefaults(b, scopeDefaults);
    // The pitch-and-family byte is written directly because the defaults table has no one-byte
    // type; the face name "Arial" goes into the 32-byte field at 72, whose bytes start out zero
    // from the memset.
    b[LogFontPitchAndFamily] = 32;
    abfbytes::putText(b, LogFontFaceName, "Arial", LogFontFaceNameSize);
}

void initTag(uint8_t* b) {
    std::memset(b, 0, TagEntrySize);
    // The comment field starts as one space followed by zeros; the defaults written next then set
    // the type at offset 60, just past the 56-byte comment.
    b[tag::Comment] = ' ';
    abfbytes::applyDefaults(b, tagDefaults);
}

} // namespace abf
