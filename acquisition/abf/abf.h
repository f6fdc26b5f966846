#ifndef ABF_H
#define ABF_H

#include "abfsetup.h"
#include "abfstrings.h"
#include "abfstructures.h"

#include <QFile>
#include <QMutex>
#include <array>
#include <atomic>
#include <cstdint>

// Writer of one ABF 2 recording. Blocks 0 and 1 are valid from initSections() on and are
// rewritten by refreshHeaders(), so a file cut short by a crash still opens up to the last
// refresh. Data writes, synch entries, refreshes and finalize() belong to one thread at a
// time; tags may be added from another (they only touch memory).
class ABF : public QFile {
public:
    // Answers of the operations that touch the file.
    enum Answer_t {
        Done = 1,
        SectionAbsent = 2,
        EmptyName = -1,
        NotOpen = -2,
        WriteFailed = -3,
        BadSetup = -4
    };

    ABF();

    int Open(const QString& name, QIODevice::OpenMode mode);
    int Close();

    void InitFileInfo();
    void InitStrings();
    void InitProtocolSection();
    void InitADCSection(int index);
    void InitDACSection(int index);
    void InitStatsRegionSection();
    void InitScopeSection();

    // Index of the string (1 for the first), or 0 when the strings block is full.
    int PutString(const char* text);
    int GetStringNumber() const;
    int GetStringsTotLen() const;

    int WriteFileInfo();
    int WriteProtocolInfo();
    int WriteADCInfo();
    int WriteDACInfo();
    int WriteStatsRegion();
    int WriteStrings();
    int WriteScopeInfo();
    int WriteSynchData();
    int WriteTagsInfo();
    // Appends `count` values of `size` bytes to the data section; on a failed or short write
    // the data count stays as it was.
    int WriteRawData(const void* data, int size, int count);

    // Fills and writes every header section of a new file, blocks 0 and 1 included.
    int initSections(const AbfSetup& setup);
    // Times and lengths must fit the file's 32-bit fields; false (and one log line) otherwise.
    bool setSynchEntry(int sweep, qint64 start, qint64 length);
    bool addTag(qint64 time, const QString& comment);
    // Rewrites blocks 0 and 1 with the data count so far and pushes everything to the disk.
    int refreshHeaders();
    // Keeps the first `entries` data values only, before finalize(): the file ends where they
    // end. For a sweep cut short, which a file of sweeps of one length cannot describe.
    void cutData(qint64 entries);
    // Synch array (episodic files, `sweeps` entries), tags, blocks 0 and 1; then closes. A
    // synch array or tag list the disk no longer takes is left out of the header.
    int finalize(int sweeps);
    // Whether finalize() had to leave sweeps or tags out; the file without its sweeps is one
    // gap-free trace of its samples.
    bool leftSectionsOut() const { return sweepsLeftOut_ || tagsLeftOut_; }
    bool sweepsLeftOut() const { return sweepsLeftOut_; }
    bool tagsLeftOut() const { return tagsLeftOut_; }
    // The synch entry of `sweep` as set: its start in frames and its length in samples.
    void synchEntry(int sweep, qint64& start, qint64& length) const;
    // The system's reason for the first failed write, or else for the last failed open.
    QString failureReason() const;

    // Where the file was opened, or moved to.
    QString path() const;
    // Copies the whole file so far into a new file at `path` (never over an existing one) and
    // goes on in that one. The file must be open for reading too. NotOpen when the new file
    // cannot be created, WriteFailed when the copy failed (what was copied stays at `path`,
    // for the caller to keep or remove); either way this file stays as it was, and `reason`
    // gives the system's reason.
    int moveTo(const QString& path, QString& reason);
    // The open file was moved, or its folder renamed, to `path`.
    void movedTo(const QString& path);

    bool hasWriteError() const { return writeError_.load(std::memory_order_relaxed); }
    bool isEpisodic() const { return episodic_; }
    qint64 dataCount() const { return sections_[abf::DataSection].entries; }
    int tagCount() const { return tagCount_.load(std::memory_order_acquire); }

private:
    struct Section_t {
        uint32_t block = 0;
        uint32_t bytes = 0;
        int64_t entries = 0;
    };

    void setSection(abf::Section_t section, uint32_t block, uint32_t bytes, int64_t entries);
    qint64 sectionStart(abf::Section_t section) const;
    static uint32_t blocksFor(qint64 bytes);
    int writeSection(abf::Section_t section, const uint8_t* bytes, qint64 length);
    int writeAt(qint64 offset, const void* bytes, qint64 length);
    int padFrom(qint64 offset);
    int syncToDisk();
    // Asks the system to start storing the data bytes appended from `from` to `to`.
    void startWriteBack(qint64 from, qint64 to);
    static constexpr qint64 WriteBackStretch = qint64(1) << 20;
    int failed(const char* what);
    void serialiseSectionTable();
    void putAdcChannels(const AbfSetup& setup);
    void putScopeTraces(const AbfSetup& setup);
    int writeInitialSections();
    int writeHeadersSoFar();
    static void describeAsGapFree(uint8_t* protocol);
    bool placeSection(abf::Section_t section, uint32_t block, uint32_t bytes, int64_t entries, const uint8_t* contents);

    // Written by moveTo and movedTo under the tag lock, which the tag warnings of another thread hold.
    QString fileName_;
    AbfStrings strings_;
    std::array<uint8_t, abf::FileInfoSize> fileInfo_;
    std::array<uint8_t, abf::ProtocolSize> protocol_;
    std::array<uint8_t, abf::AdcEntrySize * abf::AdcEntries> adc_;
    std::array<uint8_t, abf::DacEntrySize * abf::DacEntries> dac_;
    std::array<uint8_t, abf::StatsRegionSize> statsRegion_;
    std::array<uint8_t, abf::ScopeSize> scope_;
    std::array<uint8_t, abf::SynchEntrySize * abf::MaxSweeps> synch_;
    std::array<uint8_t, abf::TagEntrySize * abf::MaxTags> tags_;
    std::array<Section_t, abf::SectionCount> sections_;
    uint32_t nextFreeBlock_ = 1;
    bool episodic_ = false;
    // A tag slot is filled before the count that publishes it, and never changes after.
    std::atomic<int> tagCount_{0};
    QMutex tagMutex_;
    std::atomic<bool> writeError_{false};
    // Set with writeError_ by the writing thread; read once its run is over.
    QString firstError_;
    bool sweepsLeftOut_ = false;
    bool tagsLeftOut_ = false;
};

#endif
