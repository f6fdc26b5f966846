// Header sections of a new recording file.
#include "abf.h"

#include "abfbytes.h"

#include <QByteArray>
#include <cmath>

namespace {

const char CreatorName[] = "Morvane";
constexpr uint32_t CreatorVersion =
    (uint32_t(MORVANE_VERSION_MAJOR) << 24) | (uint32_t(MORVANE_VERSION_MINOR) << 16) | (uint32_t(MORVANE_VERSION_PATCH) << 8);
constexpr uint32_t TraceColor = 0x00FF0000;

// putAdcChannels divides by max, so it must be finite and above zero. The prefix must index
// unitPrefixes.
bool usableRange(const dvkCommLib::RangedMeasurement_t& range) {
    return std::isfinite(range.max) && range.max > 0.0 && range.prefix >= 0 && range.prefix < dvkCommLib::UnitPfxNum;
}

// "I 1", "I 2", ... for the current channels, then "V 1", ... for the voltage channels.
QByteArray adcName(const AbfSetup& setup, int k) {
    // With 2 current and 1 voltage channel, k = 0, 1 and 2 give "I 1", "I 2" and "V 1".
    const int currents = int(setup.currentChannels);
    return k < currents ? "I " + QByteArray::number(k + 1) : "V " + QByteArray::number(k - currents + 1);
}

} // namespace

int ABF::initSections(const AbfSetup& setup) {
    if (!isOpen()) {
        return NotOpen;
    }
    const unsigned int channels = setup.currentChannels + setup.voltageChannels;
    const bool rangesUsable = (setup.currentChannels == 0 || usableRange(setup.currentRange))
                              && (setup.voltageChannels == 0 || usableRange(setup.voltageRange));
    // Nothing is changed before this check, so BadSetup leaves the file's images as they were.
    if (channels < 1 || channels > unsigned(abf::MaxChannels) || !rangesUsable
        || !std::isfinite(setup.samplingIntervalUs) || setup.samplingIntervalUs <= 0.0f) {
        qWarning("ABF file %s: unusable setup (%u channels, interval %g us)", qPrintable(fileName_), channels,
                 double(setup.samplingIntervalUs));
        return BadSetup;
    }
    const int c = int(channels);

    // The file info, the section table and the strings start over, so each call builds the headers
    // afresh.
    InitFileInfo();
    InitStrings();
    // n is the next free block. Block 0 holds the file info, so sections start at 1.
    uint32_t n = 1;

    uint8_t* info = fileInfo_.data();
    const QDate date = setup.startTime.date();
    const QTime time = setup.startTime.time();
    // The date is stored as the decimal year * 10000 + month * 100 + day; month 3, day 7 adds 307.
    // The time is milliseconds since midnight.
    abfbytes::putU32(info, abf::fileinfo::StartDate, uint32_t(date.year() * 10000 + date.month() * 100 + date.day()));
    abfbytes::putU32(info, abf::fileinfo::StartTimeMs, uint32_t(time.msecsSinceStartOfDay()));
    abfbytes::putU32(info, abf::fileinfo::Guid, setup.guid.data1);
    abfbytes::putU16(info, abf::fileinfo::Guid + 4, setup.guid.data2);
    abfbytes::putU16(info, abf::fileinfo::Guid + 6, setup.guid.data3);
    for (int i = 0; i < 8; ++i) {
        info[abf::fileinfo::Guid + 8 + i] = setup.guid.data4[i];
    }
    abfbytes::putU32(info, abf::fileinfo::CreatorVersion, CreatorVersion);
    abfbytes::putU32(info, abf::fileinfo::CreatorNameIndex, uint32_t(PutString(CreatorName)));

    InitProtocolSection();
    setSection(abf::ProtocolSection, n, abf::ProtocolSize, 1);
    n += 1;
    episodic_ = setup.episodic;
    uint8_t* prot = protocol_.data();
    // Only episodic files get a synch time unit (the sampling interval) and one trial; gap-free
    // files keep zeros.
    abfbytes::putI16(prot, abf::protocol::OperationMode, episodic_ ? abf::protocol::EpisodicMode : abf::protocol::GapFreeMode);
    abfbytes::putF32(prot, abf::protocol::SynchTimeUnit, episodic_ ? setup.samplingIntervalUs : 0.0f);
    abfbytes::putI32(prot, abf::protocol::NumberOfTrials, episodic_ ? 1 : 0);
    abfbytes::putF32(prot, abf::protocol::AdcSequenceInterval, setup.samplingIntervalUs);
    abfbytes::putF32(prot, abf::protocol::AdcRange, abf::protocol::AdcRangeVolts);

    setSection(abf::AdcSection, n, abf::AdcEntrySize, c);
    // The ADC section takes as many blocks as its c entries need, rounded up.
    n += blocksFor(qint64(abf::AdcEntrySize) * c);
    putAdcChannels(setup);

    // All DAC entries are filled and take strings, but the table declares only DacEntriesWritten
    // of them.
    setSection(abf::DacSection, n, abf::DacEntrySize, abf::DacEntriesWritten);
    n += 1;
    for (int d = 0; d < abf::DacEntries; ++d) {
        uint8_t* entry = dac_.data() + d * abf::DacEntrySize;
        InitDACSection(d);
        abfbytes::putI32(entry, abf::dac::ChannelNameIndex, PutString("Vc"));
        abfbytes::putI32(entry, abf::dac::ChannelUnitsIndex, PutString("mV"));
    }

    InitStatsRegionSection();
    setSection(abf::StatsRegionSection, n, abf::StatsRegionSize, 1);
    n += 1;

    // This has to follow every PutString: the section's length and count are those of the strings
    // gathered so far, and a later string would be left out of them.
    setSection(abf::StringsSection, n, uint32_t(GetStringsTotLen()), GetStringNumber());
    n += blocksFor(GetStringsTotLen());

    InitScopeSection();
    setSection(abf::ScopeSection, n, abf::ScopeSize, 1);
    n += blocksFor(abf::ScopeSize);
    abfbytes::putF32(scope_.data(), abf::scope::DisplayEnd, 1.0f);
    putScopeTraces(setup);

    // Data follow from here; the trailing sections find their place at the end.
    setSection(abf::DataSection, n, 2, 0);
    // Block 0 keeps the tag section absent until finalize places it after the data.
    setSection(abf::TagSection, 0, abf::TagEntrySize, 0);
    // The data start here; finalize adds the data's blocks to find where trailing sections go.
    nextFreeBlock_ = n;

    return writeInitialSections();
}

void ABF::putAdcChannels(const AbfSetup& setup) {
    const int currents = int(setup.currentChannels);
    const int total = currents + int(setup.voltageChannels);
    for (int k = 0; k < total; ++k) {
        const bool current = k < currents;
        const dvkCommLib::RangedMeasurement_t& range = current ? setup.currentRange : setup.voltageRange;
        // The prefix was range-checked by usableRange, so indexing unitPrefixes stays in bounds.
        const QByteArray units = QByteArray::fromStdString(dvkCommLib::unitPrefixes[std::size_t(range.prefix)] + range.unit);
        uint8_t* entry = adc_.data() + k * abf::AdcEntrySize;
        InitADCSection(k);
        abfbytes::putI16(entry, abf::adc::Num, int16_t(k));
        abfbytes::putI16(entry, abf::adc::PtoLChannelMap, int16_t(k));
        abfbytes::putI16(entry, abf::adc::SamplingSeq, 0);
        // The scale factor is AdcRangeVolts / range.max, so a larger range gives a smaller factor.
        abfbytes::putF32(entry, abf::adc::InstrumentScaleFactor, abf::protocol::AdcRangeVolts / float(range.max));
        abfbytes::putF32(entry, abf::adc::InstrumentOffset, 0.0f);
        abfbytes::putF32(entry, abf::adc::ProgrammableGain, 1.0f);
        abfbytes::putI32(entry, abf::adc::ChannelNameIndex, PutString(adcName(setup, k).constData()));
        abfbytes::putI32(entry, abf::adc::UnitsIndex, PutString(units.constData()));
    }
}

void ABF::putScopeTraces(const AbfSetup& setup) {
    const int channels = int(setup.currentChannels + setup.voltageChannels);
    for (int k = 0; k < channels; ++k) {
        // Trace k lies at TraceList + k * TraceSize. Its name takes at most NameSize - 1 bytes,
        // and putText leaves the remaining bytes as initScope set them.
        uint8_t* trace = scope_.data() + abf::scope::TraceList + std::size_t(k) * abf::scope::TraceSize;
        abfbytes::putText(trace, abf::scope::Name, adcName(setup, k).constData(), abf::scope::NameSize - 1);
        abfbytes::putI16(trace, abf::scope::MxOffset, int16_t(k));
        abfbytes::putU32(trace, abf::scope::Color, TraceColor);
        trace[abf::scope::PenWidth] = 1;
        trace[abf::scope::DrawPoints] = 0;
        trace[abf::scope::Hidden] = 0;
        trace[abf::scope::FloatData] = 0;
        abfbytes::putF32(trace, abf::scope::VertProportion, 0.2f);
        abfbytes::putF32(trace, abf::scope::DisplayGain, 1.0f);
        abfbytes::putF32(trace, abf::scope::DisplayOffset, 0.0f);
    }
    abfbytes::putI16(scope_.data(), abf::scope::TraceCount, int16_t(channels));
}

// Blocks 0 and 1 go out at once too, so the file opens from the first refresh on.
int ABF::writeInitialSections() {
    // A braced list evaluates its elements left to right, so all six writes happen in this order,
    // even after a failure. The headers come last, and the first answer that is not Done is
    // returned.
    const int answers[] = {WriteADCInfo(), WriteDACInfo(), WriteStatsRegion(), WriteStrings(),
                           WriteScopeInfo(), writeHeadersSoFar()};
    for (int answer : answers) {
        if (answer != Done) {
            return answer;
        }
    }
    return Done;
}
