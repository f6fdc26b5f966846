// What a running recording adds to its file: synch entries, tags, refreshes and the end.
#include "abf.h"

#include "abfbytes.h"

#include <QByteArray>
#include <QMutexLocker>
#include <cerrno>
#include <cstring>
#include <limits>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

bool fitsI32(qint64 v) {
    return v >= 0 && v <= std::numeric_limits<int32_t>::max();
}

// Longest prefix of at most `room` bytes that does not split a UTF-8 character.
int wholeCharacters(const QByteArray& utf8, int room) {
    if (utf8.size() <= room) {
        return utf8.size();
    }
    int cut = room;
    while (cut > 0 && (uchar(utf8[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

// Writes all `length` bytes; a full disk first takes part of them and then says why not.
bool writeWhole(QFile& file, const char* bytes, qint64 length, QString& reason) {
    while (length > 0) {
        const qint64 written = file.write(bytes, length);
        if (written <= 0) {
            reason = file.errorString();
            return false;
        }
        bytes += written;
        length -= written;
    }
    return true;
}

} // namespace

bool ABF::setSynchEntry(int sweep, qint64 start, qint64 length) {
    if (sweep < 0 || sweep >= abf::MaxSweeps) {
        qWarning("ABF file %s: sweep %d not stored, a file holds at most %d sweeps", qPrintable(fileName_), sweep,
                 abf::MaxSweeps);
        return false;
    }
    if (!fitsI32(start) || !fitsI32(length)) {
        qWarning("ABF file %s: sweep %d not stored, start %lld or length %lld out of range", qPrintable(fileName_),
                 sweep, start, length);
        return false;
    }
    uint8_t* entry = synch_.data() + std::size_t(sweep) * abf::SynchEntrySize;
    abfbytes::putI32(entry, 0, int32_t(start));
    abfbytes::putI32(entry, 4, int32_t(length));
    return true;
}

void ABF::synchEntry(int sweep, qint64& start, qint64& length) const {
    start = 0;
    length = 0;
    if (sweep >= 0 && sweep < abf::MaxSweeps) {
        const std::size_t at = std::size_t(sweep) * abf::SynchEntrySize;
        start = abfbytes::getI32(synch_.data(), at);
        length = abfbytes::getI32(synch_.data(), at + 4);
    }
}

bool ABF::addTag(qint64 time, const QString& comment) {
    const QByteArray utf8 = comment.toUtf8();
    QMutexLocker lock(&tagMutex_);
    if (!fitsI32(time)) {
        qWarning("ABF file %s: tag at %lld not stored, out of range", qPrintable(fileName_), time);
        return false;
    }
    const int index = tagCount_.load(std::memory_order_relaxed);
    if (index >= abf::MaxTags) {
        qWarning("ABF file %s: tag not stored, a file holds at most %d tags", qPrintable(fileName_), abf::MaxTags);
        return false;
    }
    uint8_t* entry = tags_.data() + std::size_t(index) * abf::TagEntrySize;
    abfbytes::putI32(entry, abf::tag::Time, int32_t(time));
    const int kept = wholeCharacters(utf8, int(abf::TagCommentSize));
    for (int i = 0; i < kept; ++i) {
        entry[abf::tag::Comment + i] = uint8_t(utf8[i]);
    }
    tagCount_.store(index + 1, std::memory_order_release);
    return true;
}

int ABF::refreshHeaders() {
    if (!isOpen()) {
        return NotOpen;
    }
    const int answer = writeHeadersSoFar();
    return answer == Done ? syncToDisk() : answer;
}

int ABF::writeHeadersSoFar() {
    const int answer = WriteFileInfo();
    if (answer != Done || !episodic_) {
        return answer == Done ? WriteProtocolInfo() : answer;
    }
    // Readers show an episodic file without its synch array as empty: until the sweeps are
    // written at the end, the data so far are described as one gap-free run.
    std::array<uint8_t, abf::ProtocolSize> interim = protocol_;
    describeAsGapFree(interim.data());
    return writeSection(abf::ProtocolSection, interim.data(), qint64(interim.size()));
}

void ABF::describeAsGapFree(uint8_t* protocol) {
    abfbytes::putI16(protocol, abf::protocol::OperationMode, abf::protocol::GapFreeMode);
    abfbytes::putF32(protocol, abf::protocol::SynchTimeUnit, 0.0f);
    abfbytes::putI32(protocol, abf::protocol::NumberOfTrials, 0);
}

bool ABF::placeSection(abf::Section_t section, uint32_t block, uint32_t bytes, int64_t entries,
                       const uint8_t* contents) {
    setSection(section, block, bytes, entries);
    // After a failed write the disk may be full: a section is kept only when all of it is on
    // disk, so no reader is sent past the end of the file.
    if (writeAt(sectionStart(section), contents, qint64(bytes) * entries) == Done) {
        padFrom(pos());
        return true;
    }
    setSection(section, 0, section == abf::TagSection ? abf::TagEntrySize : 0, 0);
    (section == abf::TagSection ? tagsLeftOut_ : sweepsLeftOut_) = true;
    return false;
}

void ABF::cutData(qint64 entries) {
    Section_t& data = sections_[abf::DataSection];
    if (!isOpen() || entries < 0 || entries >= data.entries) {
        return;
    }
    data.entries = entries;
    // Left over only where the system refuses: such bytes follow every section, unread.
    if (!resize(sectionStart(abf::DataSection) + qint64(data.bytes) * entries)) {
        qWarning("ABF file %s: the cut data stay behind its end: %s", qPrintable(fileName_), qPrintable(errorString()));
        unsetError(); // not a failure of the recording
    }
}

int ABF::finalize(int sweeps) {
    if (!isOpen()) {
        return NotOpen;
    }
    const Section_t& data = sections_[abf::DataSection];
    const qint64 dataEnd = sectionStart(abf::DataSection) + qint64(data.bytes) * data.entries;
    // A write the disk took only in part left bytes the data count does not hold: the file
    // ends where its samples do, before the sections that follow them.
    if (size() > dataEnd && !resize(dataEnd)) {
        qWarning("ABF file %s: bytes past its samples stay: %s", qPrintable(fileName_), qPrintable(errorString()));
        unsetError();
    }
    // Zeros up to the block boundary are a nicety: a full disk may refuse them.
    padFrom(dataEnd);
    uint32_t n = nextFreeBlock_ + blocksFor(qint64(data.bytes) * data.entries);

    if (episodic_) {
        if (sweeps < 1 || sweeps > abf::MaxSweeps) {
            qWarning("ABF file %s: %d sweeps written as %d", qPrintable(fileName_), sweeps,
                     qBound(1, sweeps, abf::MaxSweeps));
            sweeps = qBound(1, sweeps, abf::MaxSweeps);
        }
        int32_t longest = 0;
        for (int s = 0; s < sweeps; ++s) {
            longest = qMax(longest, abfbytes::getI32(synch_.data(), std::size_t(s) * abf::SynchEntrySize + 4));
        }
        if (placeSection(abf::SynchArraySection, n, abf::SynchEntrySize, sweeps, synch_.data())) {
            n += blocksFor(qint64(abf::SynchEntrySize) * sweeps);
            abfbytes::putU32(fileInfo_.data(), abf::fileinfo::ActualEpisodes, uint32_t(sweeps));
            abfbytes::putI32(protocol_.data(), abf::protocol::EpisodesPerRun, sweeps);
            abfbytes::putI32(protocol_.data(), abf::protocol::NumSamplesPerEpisode, longest);
        } else {
            // Without its sweeps the samples still read, as one gap-free run.
            describeAsGapFree(protocol_.data());
        }
    }

    const int tags = tagCount();
    if (tags > 0 && placeSection(abf::TagSection, n, abf::TagEntrySize, tags, tags_.data())) {
        n += blocksFor(qint64(abf::TagEntrySize) * tags);
    }
    nextFreeBlock_ = n;

    int answer = WriteFileInfo();
    if (answer == Done) {
        answer = WriteProtocolInfo();
    }
    // The finished file is left to the system to store, like any closed file; only the
    // periodic refresh waits for the disk.
    if (answer == Done && !flush()) {
        answer = failed("flush");
    }
    Close();
    return answer;
}

QString ABF::path() const {
    return fileName_;
}

int ABF::moveTo(const QString& path, QString& reason) {
    if (!isOpen() || !isReadable()) {
        reason = QStringLiteral("the recording file cannot be read back");
        return NotOpen;
    }
    QFile copy(path);
    if (!copy.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        reason = copy.errorString();
        return NotOpen;
    }
    const qint64 end = size();
    // Once, when a folder went: a buffer of its own keeps the writes' buffers untouched.
    QByteArray buffer(int(qMin<qint64>(end, qint64(1) << 20)), Qt::Uninitialized);
    bool copied = true;
    for (qint64 at = 0; at < end && copied;) {
        const qint64 want = qMin<qint64>(end - at, buffer.size());
        const qint64 got = seek(at) ? read(buffer.data(), want) : -1;
        if (got <= 0) {
            reason = errorString();
            copied = false;
        } else {
            copied = writeWhole(copy, buffer.constData(), got, reason);
        }
        at += qMax<qint64>(got, 0);
    }
#ifdef Q_OS_UNIX
    const int handle = copied ? ::dup(copy.handle()) : -1;
    if (copied && handle < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
    }
#else
    const int handle = -1;
    reason = QStringLiteral("not supported on this system");
#endif
    copy.close();
    if (handle < 0) {
        return WriteFailed;
    }
    close();
    // The copy's own descriptor: no other file can take its place between closing and opening.
    if (!open(handle, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        reason = errorString();
        return WriteFailed;
    }
    movedTo(path);
    // A new file: a write that failed in the old one says nothing of it.
    writeError_.store(false);
    return Done;
}

void ABF::movedTo(const QString& path) {
    QMutexLocker lock(&tagMutex_);
    fileName_ = path;
}
