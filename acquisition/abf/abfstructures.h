/*
 * Describes the byte layout of the ABF 2 header structures and declares the functions that build
 * them: fixed structure sizes, entry counts and limits, the section order of the file-information
 * table, and per-structure field offsets grouped in namespaces. The init functions zero a caller's
 * buffer of the matching size and write the defaults kept in abfstructures.cpp.
 */
#ifndef ABFSTRUCTURES_H
#define ABFSTRUCTURES_H

#include <cstddef>
#include <cstdint>

// Sizes of the ABF 2 structures, offsets of the fields the writer sets itself, and the
// defaults every new structure starts from. Offsets are from the start of each structure.
namespace abf {

constexpr int BlockSize = 512;

constexpr std::size_t FileInfoSize = 512;
constexpr std::size_t ProtocolSize = 512;
constexpr std::size_t AdcEntrySize = 128;
constexpr int AdcEntries = 16;
constexpr std::size_t DacEntrySize = 256;
constexpr int DacEntries = 8;
constexpr int DacEntriesWritten = 2;
constexpr std::size_t StatsRegionSize = 128;
constexpr std::size_t ScopeSize = 769;
constexpr std::size_t StringsBlockSize = 512;
constexpr std::size_t StringsHeaderSize = 44;
constexpr std::size_t SynchEntrySize = 8;
constexpr std::size_t TagEntrySize = 64;
constexpr std::size_t TagCommentSize = 56;
constexpr int MaxSweeps = 4096;
constexpr int MaxTags = 4096;
// One ADC entry per recorded channel, so the channel limit equals the ADC entry count, 16.
constexpr int MaxChannels = AdcEntries;

// The section table of the file information, in file order.
enum Section_t {
    // Enumerators count from 0, so SectionCount, the last, is 18: the number of entries in the
    // section table.
    ProtocolSection, AdcSection, DacSection, EpochSection, AdcPerDacSection, EpochPerDacSection,
    UserListSection, StatsRegionSection, MathSection, StringsSection, DataSection, TagSection,
    ScopeSection, DeltaSection, VoiceTagSection, SynchArraySection, AnnotationSection,
    StatsSection, SectionCount
};
// Section s has its entry at 76 + 16 × s: the DataSection (10) entry starts at 236, and all 18
// entries end at 364, inside the 512-byte file information.
constexpr std::size_t SectionTableOffset = 76;
constexpr std::size_t SectionEntrySize = 16;

namespace fileinfo {
constexpr std::size_t ActualEpisodes = 12, StartDate = 16, StartTimeMs = 20, Guid = 40,
                      CreatorVersion = 56, CreatorNameIndex = 60;
}
namespace protocol {
constexpr std::size_t OperationMode = 0, AdcSequenceInterval = 2, SynchTimeUnit = 14,
                      NumSamplesPerEpisode = 22, EpisodesPerRun = 30, NumberOfTrials = 38,
                      AdcRange = 110;
constexpr int16_t GapFreeMode = 3, EpisodicMode = 5;
constexpr float AdcRangeVolts = 0.45f;
}
namespace adc {
constexpr std::size_t Num = 0, PtoLChannelMap = 24, SamplingSeq = 26, ProgrammableGain = 28,
                      InstrumentScaleFactor = 40, InstrumentOffset = 44, ChannelNameIndex = 74,
                      UnitsIndex = 78;
}
namespace dac {
constexpr std::size_t Num = 0, ChannelNameIndex = 24, ChannelUnitsIndex = 28;
}
namespace scope {
// Trace i starts at TraceList + i × TraceSize; for example, trace 2 starts at 104 + 68 = 172.
// DisplayEnd and TraceCount are offsets within the scope structure, like TraceList.
constexpr std::size_t DisplayEnd = 48, TraceList = 104, TraceSize = 34, TraceCount = 650;
// Fields of one trace.
constexpr std::size_t Name = 0, NameSize = 12, MxOffset = 12, Color = 14, PenWidth = 18,
                      DrawPoints = 19, Hidden = 20, FloatData = 21, VertProportion = 22,
                      DisplayGain = 26, DisplayOffset = 30;
}
namespace tag {
// Comment (4) plus TagCommentSize (56) ends at 60, exactly where Type begins.
constexpr std::size_t Time = 0, Comment = 4, Type = 60, VoiceTagNumber = 62;
}

// Each clears the structure and puts its defaults.
void initFileInfo(uint8_t* b);
void initProtocol(uint8_t* b);
void initAdc(uint8_t* b, int index);
void initDac(uint8_t* b, int index);
void initStatsRegion(uint8_t* b);
void initScope(uint8_t* b);
void initTag(uint8_t* b);

} // namespace abf

#endif
