/*
 * ABF is a QFile that keeps an in-memory byte image of each header section and writes each image
 * at the block its entry in the section table names. Open reserves blocks 0 to 3 with zeros. Each
 * Write* method goes through writeSection, which refuses a section still at block 0 and pads the
 * rest of the section's last block with zeros. Every write ends in writeAt, whose failures pass
 * through failed(), which keeps only the first reason. The section table is copied into the file
 * info image only when WriteFileInfo writes block 0, so data counts reach the disk only with that
 * call.
 */
#include "abf.h"

#include "abfbytes.h"

#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {
// Blocks 0 to 3 are reserved as soon as the file exists.
constexpr qint64 ReservedBytes = 4 * abf::BlockSize;
// One buffer serves both the reservation in Open and padFrom, which never needs more than
// BlockSize - 1 zeros.
const std::array<uint8_t, ReservedBytes> zeros{};
} // namespace

// Every image starts from its defaults. ADC and DAC entries then get -1 in their Num field;
// putAdcChannels later overwrites it with the channel index for the channels in use.
ABF::ABF() {
    InitFileInfo();
    InitStrings();
    InitProtocolSection();
    for (int i = 0; i < abf::AdcEntries; ++i) {
        InitADCSection(i);
        abfbytes::putI16(adc_.data() + i * abf::AdcEntrySize, abf::adc::Num, -1);
    }
    for (int d = 0; d < abf::DacEntries; ++d) {
        InitDACSection(d);
        abfbytes::putI16(dac_.data() + d * abf::DacEntrySize, abf::dac::Num, -1);
    }
    InitStatsRegionSection();
    InitScopeSection();
    synch_.fill(0);
    for (int t = 0; t < abf::MaxTags; ++t) {
        abf::initTag(tags_.data() + t * abf::TagEntrySize);
    }
}

// An empty name returns EmptyName before anything is touched. A failed open also forgets the name.
int ABF::Open(const QString& name, QIODevice::OpenMode mode) {
    if (name.isEmpty()) {
        return EmptyName;
    }
    fileName_ = name;
    setFileName(name);
    // Unbuffered: every write reaches the system at once, so its answer is the real one.
    if (!open(mode | QIODevice::Unbuffered)) {
        fileName_.clear();
        return NotOpen;
    }
    // If the reservation fails, the file is closed again and WriteFailed is returned; the reason
    // stays with failed() for failureReason().
    const int answer = writeAt(0, zeros.data(), ReservedBytes);
    if (answer != Done) {
        close();
    }
    return answer;
}

int ABF::Close() {
    if (!isOpen()) {
        return NotOpen;
    }
    close();
    return Done;
}

// Clearing the section table puts every section back at block 0, which writeSection and
// WriteRawData answer with SectionAbsent.
void ABF::InitFileInfo() {
    abf::initFileInfo(fileInfo_.data());
    sections_.fill(Section_t{});
}

void ABF::InitStrings() {
    strings_.clear();
}

void ABF::InitProtocolSection() {
    abf::initProtocol(protocol_.data());
}

void ABF::InitADCSection(int index) {
    if (index >= 0 && index < abf::AdcEntries) {
        abf::initAdc(adc_.data() + index * abf::AdcEntrySize, index);
    }
}

void ABF::InitDACSection(int index) {
    if (index >= 0 && index < abf::DacEntries) {
        abf::initDac(dac_.data() + index * abf::DacEntrySize, index);
    }
}

void ABF::InitStatsRegionSection() {
    abf::initStatsRegion(statsRegion_.data());
}

void ABF::InitScopeSection() {
    abf::initScope(scope_.data());
}

int ABF::PutString(const char* text) {
    return strings_.put(text);
}

int ABF::GetStringNumber() const {
    return strings_.count();
}

int ABF::GetStringsTotLen() const {
    return strings_.totalLength();
}

// The table is serialised just before the write, so block 0 carries the current counts, the data
// count included.
int ABF::WriteFileInfo() {
    if (!isOpen()) {
        return NotOpen;
    }
    serialiseSectionTable();
    return writeAt(0, fileInfo_.data(), qint64(fileInfo_.size()));
}

int ABF::WriteProtocolInfo() {
    return writeSection(abf::ProtocolSection, protocol_.data(), qint64(protocol_.size()));
}

int ABF::WriteADCInfo() {
    const Section_t& s = sections_[abf::AdcSection];
    // The count is capped at the image's entries so a wrong count never reads past adc_. For
    // example, 3 entries write 3 * AdcEntrySize bytes.
    return writeSection(abf::AdcSection, adc_.data(), qint64(s.bytes) * qMin<qint64>(s.entries, abf::AdcEntries));
}

int ABF::WriteDACInfo() {
    const Section_t& s = sections_[abf::DacSection];
    return writeSection(abf::DacSection, dac_.data(), qint64(s.bytes) * qMin<qint64>(s.entries, abf::DacEntries));
}

int ABF::WriteStatsRegion() {
    return writeSection(abf::StatsRegionSection, statsRegion_.data(), qint64(statsRegion_.size()));
}

int ABF::WriteStrings() {
    return writeSection(abf::StringsSection, strings_.block(), qint64(abf::StringsBlockSize));
}

int ABF::WriteScopeInfo() {
    return writeSection(abf::ScopeSection, scope_.data(), qint64(scope_.size()));
}

int ABF::WriteSynchData() {
    // Capped at MaxSweeps for the same reason: synch_ holds no more entries.
    const qint64 entries = qMin<qint64>(sections_[abf::SynchArraySection].entries, abf::MaxSweeps);
    return writeSection(abf::SynchArraySection, synch_.data(), qint64(abf::SynchEntrySize) * entries);
}

int ABF::WriteTagsInfo() {
    // Slots below the published count never change again, so they are written without the lock.
    const qint64 entries = qMin<qint64>(sections_[abf::TagSection].entries, tagCount());
    return writeSection(abf::TagSection, tags_.data(), qint64(abf::TagEntrySize) * entries);
}

// Values go after those already counted. For example, with size 2, 1000 entries and count 500,
// 1000 bytes go at data start + 2000, and the count becomes 1500 only if all of them were written.
// A count of 0 writes nothing and answers Done.
int ABF::WriteRawData(const void* data, int size, int count) {
    if (!isOpen()) {
        return NotOpen;
    }
    Section_t& s = sections_[abf::DataSection];
    if (s.block == 0) {
        return SectionAbsent;
    }
    if (size <= 0 || count < 0) {
        return BadSetup;
    }
    const int answer = writeAt(sectionStart(abf::DataSection) + qint64(size) * s.entries, data, qint64(size) * count);
    if (answer == Done) {
        const qint64 before = qint64(size) * s.entries;
        s.entries += count;
        // The write-back hint covers bytes 2000 to 3000 of the data section in that example.
        startWriteBack(before, qint64(size) * s.entries);
    }
    return answer;
}

void ABF::setSection(abf::Section_t section, uint32_t block, uint32_t bytes, int64_t entries) {
    sections_[section] = Section_t{block, bytes, entries};
}

qint64 ABF::sectionStart(abf::Section_t section) const {
    return qint64(sections_[section].block) * abf::BlockSize;
}

// Rounds up: BlockSize + 1 bytes take 2 blocks, and 0 bytes take none.
uint32_t ABF::blocksFor(qint64 bytes) {
    return uint32_t((bytes + abf::BlockSize - 1) / abf::BlockSize);
}

int ABF::writeSection(abf::Section_t section, const uint8_t* bytes, qint64 length) {
    if (!isOpen()) {
        return NotOpen;
    }
    if (sections_[section].block == 0) {
        return SectionAbsent;
    }
    const int answer = writeAt(sectionStart(section), bytes, length);
    // Padding starts where the write ended, so the section's last block is completed with zeros.
    return answer == Done ? padFrom(pos()) : answer;
}

// A length of 0 only positions the file.
int ABF::writeAt(qint64 offset, const void* bytes, qint64 length) {
    // A seek costs a system call; the data section is written in order, so mostly none is needed.
    if (pos() != offset && !seek(offset)) {
        return failed("seek");
    }
    if (length > 0) {
        const qint64 written = write(static_cast<const char*>(bytes), length);
        if (written != length) {
            return failed(written < 0 ? "write" : "short write");
        }
    }
    return Done;
}

// Whatever a section leaves of its last block reads as zeros, even over older contents.
int ABF::padFrom(qint64 offset) {
    // For example, at 3 * BlockSize + 10 the call writes BlockSize - 10 zeros. On a boundary it
    // writes nothing.
    const qint64 rest = offset % abf::BlockSize;
    return rest == 0 ? Done : writeAt(offset, zeros.data(), abf::BlockSize - rest);
}

void ABF::startWriteBack(qint64 from, qint64 to) {
#ifdef Q_OS_LINUX
    // Each completed stretch of data goes to the disk while the next is written, so that the
    // refresh's sync finds little left to wait for. Only a hint: its failure loses nothing.
    const qint64 start = from / WriteBackStretch * WriteBackStretch;
    const qint64 end = to / WriteBackStretch * WriteBackStretch;
    if (end > start) {
        ::sync_file_range(handle(), sectionStart(abf::DataSection) + start, end - start, SYNC_FILE_RANGE_WRITE);
    }
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
}

// Flush first moves anything QFile still holds to the system; fsync then waits for the disk.
int ABF::syncToDisk() {
    if (!flush()) {
        return failed("flush");
    }
#ifdef Q_OS_UNIX
    // Devices and pipes cannot be synchronised; that is not a loss of data.
    if (::fsync(handle()) != 0 && errno != EINVAL && errno != EROFS) {
        return failed("sync");
    }
#endif
    return Done;
}

int ABF::failed(const char* what) {
    // Only the first failure is recorded and logged; later ones just return WriteFailed.
    if (!writeError_.load(std::memory_order_relaxed)) {
        // A short write leaves no error of its own: the next write would meet the full disk.
        firstError_ = QString::fromLocal8Bit(std::strerror(errno));
        // QFile's own message, when it has one, is preferred to errno's.
        if (error() != QFileDevice::NoError) {
            firstError_ = errorString();
        }
        writeError_.store(true);
        qWarning("ABF file %s: %s failed: %s", qPrintable(fileName_), what, qPrintable(firstError_));
    }
    return WriteFailed;
}

QString ABF::failureReason() const {
    return hasWriteError() ? firstError_ : errorString();
}

void ABF::serialiseSectionTable() {
    for (int i = 0; i < abf::SectionCount; ++i) {
        // Each entry holds the block as u32 at +0, the bytes as u32 at +4 and the entries as i64
        // at +8.
        const std::size_t off = abf::SectionTableOffset + std::size_t(i) * abf::SectionEntrySize;
        abfbytes::putU32(fileInfo_.data(), off, sections_[i].block);
        abfbytes::putU32(fileInfo_.data(), off + 4, sections_[i].bytes);
        abfbytes::putI64(fileInfo_.data(), off + 8, sections_[i].entries);
    }
}
